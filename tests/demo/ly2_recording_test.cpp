// The generator's framing read back by the log-file driver and the LY2 receiver: plain
// blocks, transparent blocks for data that holds layer-2 control bytes, pages split
// over several blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ly2_recording.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"
#include "support/temp_dir.h"
#include "transport/playback.h"

namespace {

using namespace zeti_test;
using namespace zeti_test::cept;

struct Played {
  std::vector<std::string> top_rows;
  int32_t page_ends = 0;
};

void keep_top_row(void* context, const zeti::Decoder& d, uint32_t) {
  static_cast<Played*>(context)->top_rows.push_back(row_text(d, 0));
}

Played play(const std::string& recording) {
  TempDir dir;
  write_file(dir.file("REC.LOG"), recording);
  DecodedPage screen = new_page();
  auto t = std::make_unique<zeti::Transport>();
  zeti::transport_init(*t, &screen.d());
  Played p;
  p.page_ends = zeti::play_recording(*t, dir.file("REC.LOG"), keep_top_row, &p);
  return p;
}

TEST(DemoFraming, PagesComeBackWholeInEveryBlockForm) {
  struct Case {
    const char* what;
    std::vector<std::string> pages;
    size_t block_size;
    std::vector<std::string> expected;
  } cases[] = {
      {"plain blocks",
       {CS + "Seite eins" + SUB, CS + "Seite zwei" + SUB},
       200,
       {"Seite eins", "Seite zwei"}},
      {"a page over blocks of three bytes", {CS + "Lange Seite" + SUB}, 3, {"Lange Seite"}},
      // 0x10 (DLE) and 0x03 (ETX) are ignored by the decoder but must not end the block.
      {"transparent blocks",
       {CS + "A" + b(0x10) + "B" + b(0x03) + "C" + b(0x17) + "D" + SUB},
       200,
       {"ABCD"}},
      {"transparent and split",
       {CS + "A" + b(0x10) + b(0x10) + "B" + SUB, CS + "ok" + SUB},
       2,
       {"AB", "ok"}},
  };
  for (const Case& c : cases) {
    const Played p = play(mkdemo::ly2_recording(c.pages, c.block_size));
    EXPECT_EQ(p.page_ends, static_cast<int32_t>(c.expected.size())) << c.what;
    EXPECT_EQ(p.top_rows, c.expected) << c.what;
  }
}

TEST(DemoFraming, ABlockCarriesItsDataAndCrcAsTheReceiverChecksThem) {
  // "AB" then ETX: CRC-16 from 0 over 0x41 0x42 0x03 is 0xB520, sent low byte first.
  const std::string expected = {0x02, 'A', 'B', 0x03, 0x20, static_cast<char>(0xB5)};
  EXPECT_EQ(mkdemo::ly2_block("AB", 0x03), expected);
  // The DLE is doubled in the transparent form and counted once by the CRC.
  const std::string t = mkdemo::ly2_block(std::string("\x10", 1), 0x03);
  EXPECT_EQ(t.substr(0, 6), std::string("\x10\x02\x10\x10\x10\x03", 6));
  EXPECT_EQ(t.size(), 8u);
}

}  // namespace
