// The log-file driver: headers, 128-byte reads, the SUB stop and TER. (The demo
// recording played through to its pages is the demo suite's.)
#include <gtest/gtest.h>

#include <cstring>

#include "layer2_fixtures.h"
#include "support/decoder_harness.h"
#include "support/temp_dir.h"
#include "transport/playback.h"

namespace {

using namespace zeti_test;

// The page is declared before the transport that points to its decoder, so the transport is
// destroyed first.
struct LogRig {
  TempDir dir;
  DecodedPage page = new_page();
  std::unique_ptr<zeti::Transport> t = std::make_unique<zeti::Transport>();
  LogRig() {
    zeti::transport_init(*t, &page.d());
    t->home = dir.path();
    t->settings.line.driver = zeti::kDriverLogFile;
  }
  // Writes the recording under the file name the settings start with, then opens the line. The
  // result is the protocol chosen from the header.
  uint8_t open(const std::string& contents, bool skip_dct = true) {
    write_file(dir.file("ZETI0001.LOG"), contents);
    t->settings.logfile.skip_dct = skip_dct;
    return zeti::line_open(*t);
  }
};

TEST(LogFile, HeaderChoosesTheProtocol) {
  // The zero byte after the three letters makes the header, hence the strings with an explicit
  // length of 4. Without it the letters belong to the text, as "LY2 Hallo" shows.
  struct Case {
    std::string contents;
    uint8_t layer;
    std::string shown;
  } cases[] = {
      {std::string("LY2\0", 4) + ly2_block("Hallo"), zeti::kLayer2Ly2, "Hallo"},
      {std::string("BIH\0", 4) + bytes({1, 0}) + "Hallo", zeti::kLayer2Bih, "Hallo"},
      {"LY2 Hallo", zeti::kLayer2Nul, "LY2 Hallo"},  // no zero byte: plain data
      {"Hi", zeti::kLayer2Nul, "Hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    LogRig rig;
    EXPECT_EQ(rig.open(c.contents), c.layer);
    EXPECT_TRUE(rig.t->log_replay);
    for (int i = 0; i < 4; ++i) zeti::pump_line(*rig.t);
    EXPECT_EQ(row_text(rig.page.d(), 0), c.shown);
  }
}

TEST(LogFile, ReadsOf128BytesAndTheLineDropsAtTheEnd) {
  LogRig rig;
  rig.open(std::string(300, 'x'));
  std::vector<uint32_t> reads;
  std::vector<bool> online;
  for (int i = 0; i < 4; ++i) {
    zeti::pump_line(*rig.t);
    online.push_back(zeti::line_online(*rig.t));
    reads.push_back(zeti::received_byte_count(*rig.t));
  }
  // 300 bytes are read as 128 + 128 + 44. The third read reaches the end, but the line drops only
  // with the fourth, which finds nothing; the online flags show this.
  EXPECT_EQ(reads, (std::vector<uint32_t>{128, 128, 44, 0}));
  EXPECT_EQ(online, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(rig.t->status, zeti::kStatusIdle | zeti::kStatusDsr);
}

TEST(LogFile, WithoutSkipDctAPageEndWaitsForTer) {
  LogRig rig;
  rig.open("one\x1atwo", false);
  // More pumps than the few bytes need: "two" is held back by the SUB, not by a lack of reads.
  for (int i = 0; i < 3; ++i) zeti::pump_line(*rig.t);
  EXPECT_EQ(row_text(rig.page.d(), 0), "one");
  EXPECT_EQ(rig.page.d().sub_count, 1);
  // The sent 0x1C takes one page end off the count, and at 0 the next pump reads on.
  zeti::send_byte(*rig.t, 0x1C);
  zeti::pump_line(*rig.t);
  EXPECT_EQ(row_text(rig.page.d(), 0), "onetwo");
  EXPECT_EQ(rig.page.d().sub_count, 0);
  zeti::send_byte(*rig.t, 0x1C);  // TER with nothing counted leaves 0
  zeti::pump_line(*rig.t);
  EXPECT_EQ(rig.page.d().sub_count, 0);
}

TEST(LogFile, WithSkipDctPageEndsPlayThrough) {
  LogRig rig;
  rig.open("one\x1atwo", true);
  for (int i = 0; i < 3; ++i) zeti::pump_line(*rig.t);
  // The same recording and the same three pumps as above, but without any byte sent the text runs
  // on past the SUB.
  EXPECT_EQ(row_text(rig.page.d(), 0), "onetwo");
}

TEST(LogFile, AMissingFileIsOpenButNeverOnline) {
  LogRig rig;
  std::strcpy(rig.t->settings.logfile.filename, "FEHLT.LOG");
  // Opening succeeds with the plain protocol, so a caller learns of the missing file only from
  // line_online.
  EXPECT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Nul);
  zeti::pump_line(*rig.t);
  EXPECT_FALSE(zeti::line_online(*rig.t));
  EXPECT_TRUE(zeti::line_close(*rig.t));
  EXPECT_FALSE(rig.t->log_replay);
}

TEST(LogFile, HangUpEndsThePlayback) {
  LogRig rig;
  // 1000 bytes would take eight reads, so being offline after the second pump comes from the
  // hang-up and not from the end of the file.
  rig.open(std::string(1000, 'y'));
  zeti::pump_line(*rig.t);
  zeti::line_hang_up(*rig.t);
  zeti::pump_line(*rig.t);
  EXPECT_FALSE(zeti::line_online(*rig.t));
}

TEST(Playback, AnUnreadableFileIsReported) {
  DecodedPage page = new_page();
  auto t = std::make_unique<zeti::Transport>();
  zeti::transport_init(*t, &page.d());
  EXPECT_EQ(zeti::play_recording(*t, "/nonexistent/ZETI0001.LOG"), -1);
}

}  // namespace
