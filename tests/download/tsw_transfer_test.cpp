// Telesoftware from a scripted centre on an LY2 line in both codings, and the rules
// of the block numbers, the 3-in-4 groups, the header and the file.
#include "download/tsw_transfer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_io.h"
#include "support/decoder_harness.h"
#include "support/temp_dir.h"
#include "support/tsw_centre.h"
#include "transport/layer2_fixtures.h"

namespace {

using namespace zeti_test;

// The order of the members matters: the line is given the address of the page's decoder, so the
// page has to be built first.
struct TswRig {
  DecodedPage page = new_page();
  Layer2Rig line{zeti::kLayer2Ly2, &page.d()};
  zeti::TswTransfer tsw;
  TempDir dir;
  TswRig() {
    tsw.directory = dir.path() + "/TSW";
    zeti::tsw_attach(tsw, page.d());
  }
  void run() {
    // A fixed number of turns, with no test for completion. A script that needs more than 300
    // would be read in part and show up as an incomplete file.
    for (int i = 0; i < 300; ++i) zeti::pump_line(*line.t);
  }
  std::string log() const {
    std::string s;
    for (const auto& l : tsw.log) s += l + "\n";
    return s;
  }
};

std::string picture(size_t n) {
  std::string s = "GIF89a";
  // The low byte of i * 31 repeats every 256 bytes; adding i >> 8 shifts each round by one, so
  // lost or swapped blocks change the content.
  for (size_t i = 0; s.size() < n; ++i) s += char(i * 31 + (i >> 8));
  return s;
}

TEST(TswTransfer, AGifArrivesWholeInBothCodings) {
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent" : "3-in-4");
    TswRig rig;
    const std::string file = picture(40 * 600 + 7);  // 41 blocks: the numbers wrap after 31
    rig.line.line.to_read =
        tsw_centre_stream(transparent, tsw_ddata_blocks("hello.gif", file, 600));
    rig.run();
    // The centre sends the name in lower case, and the file is expected under its upper-case form.
    EXPECT_EQ(read_file(rig.dir.path() + "/TSW/HELLO.GIF"), file) << rig.log();
    EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/HELLO.GIF.part"));
    EXPECT_EQ(rig.tsw.files, (std::vector<std::string>{"+ HELLO.GIF"}));
    EXPECT_EQ(rig.tsw.type, "GIF");
    EXPECT_EQ(zeti::tsw_date_text(rig.tsw.date_digits), "01.01.1995 12:00:00");
    EXPECT_EQ(row_text(rig.page.d(), 23).substr(22), "Weiter mit Taste #");
    EXPECT_TRUE(rig.tsw.abort_keys.empty());
    // Searching for both lines as one string also shows that nothing was logged between these two
    // blocks.
    EXPECT_NE(rig.log().find("Block 9\t600 Bytes geschrieben\nBlock 10\t"), std::string::npos)
        << rig.log();
  }
}

TEST(TswTransfer, BlockNumbersRunCyclicallyAndAnOutOfSequenceBlockIsSkipped) {
  TswRig rig;
  // One header block and 33 blocks of one byte each.
  std::vector<std::string> blocks = tsw_ddata_blocks("A.BIN", std::string(33, 'x'), 1);
  // 34 blocks: 1..31, 1, 2, 3; then block 3 again, which is refused.
  rig.line.line.to_read = ly2_block(kTswStart3in4);
  // The number byte runs from 0x41 to 0x5F and starts again: i = 30 gives 31, i = 31 gives 1, and
  // the last block, i = 33, gives 3. Number 0 does not occur.
  for (size_t i = 0; i < blocks.size(); ++i)
    rig.line.line.to_read +=
        ly2_block(std::string("\x1f\x3e") + char(0x40 + i % 31 + 1) + three_in_four(blocks[i]));
  rig.line.line.to_read += ly2_block("\x1f\x3e\x43" + three_in_four(blocks[2]));  // again 3
  rig.line.line.to_read += ly2_block(kTswEnd);
  rig.run();
  EXPECT_EQ(read_file(rig.dir.path() + "/TSW/A.BIN"), std::string(33, 'x')) << rig.log();
  EXPECT_NE(rig.log().find("Fehler\tDatenblock 3; erwartet 4!"), std::string::npos) << rig.log();
}

// A transparent block that is not the expected one is dropped to its end; the blocks
// after it are still transparent blocks, taken again once the number fits, and none
// of them reaches the page.
TEST(TswTransfer, ARepeatedTransparentBlockIsDroppedAndTheFollowingOnesAreTaken) {
  TswRig rig;
  const std::string file = picture(5 * 100 + 3);
  rig.line.line.to_read = tsw_centre_stream(true, tsw_ddata_blocks("R.GIF", file, 100), 3);
  rig.run();
  EXPECT_EQ(read_file(rig.dir.path() + "/TSW/R.GIF"), file) << rig.log();
  EXPECT_EQ(rig.tsw.files, (std::vector<std::string>{"+ R.GIF"}));
  // The block after the refused one has to be accepted with number 4, so a refusal must leave the
  // expected number as it was.
  EXPECT_NE(rig.log().find("Block 3\t100 Bytes geschrieben\nFehler\tDatenblock 3; erwartet 4!\n"
                           "Block 4\t100 Bytes geschrieben"),
            std::string::npos)
      << rig.log();
  // Row 23 is left out because it holds the prompt checked below.
  for (int row = 0; row < 23; ++row)
    EXPECT_EQ(row_text(rig.page.d(), row).find_first_not_of(' '), std::string::npos)
        << "row " << row << ": " << row_text(rig.page.d(), row);
  EXPECT_EQ(row_text(rig.page.d(), 23).substr(22), "Weiter mit Taste #");
}

TEST(TswTransfer, ThreeInFourGroupsAndShortBlocks) {
  // 0x7F 0x40 0x40 0x40 gives 0xC0 three times, 0x40 0x7F 0x7F 0x7F gives 0x3F three
  // times; a block ending inside a group keeps only the complete bytes.
  TswRig rig;
  rig.line.line.to_read =
      ly2_block(kTswStart3in4) + ly2_block("\x1f\x3e\x41" + three_in_four(tsw_header("G.BIN", 0)));
  // The length 3 is needed because the string contains a NUL. These three bytes fill one whole
  // group, so the raw groups after them start on a group boundary. The first byte of a group
  // carries the top two bits of the three bytes that follow: 0x7F turns each 0x40 into 0xC0. The
  // final 0x40 0x41 holds a single complete byte, 0x01.
  rig.line.line.to_read +=
      ly2_block("\x1f\x3e\x42" + three_in_four(std::string("\x50\x01\x00", 3)) +
                "\x7f\x40\x40\x40\x40\x7f\x7f\x7f\x40\x41");
  rig.line.line.to_read += ly2_block(kTswEnd);
  rig.run();
  EXPECT_EQ(read_file(rig.dir.path() + "/TSW/G.BIN"), "\xc0\xc0\xc0\x3f\x3f\x3f\x01") << rig.log();
}

TEST(TswTransfer, ARepeatedStartKeepsTheTransferAndARecoveryIsRefused) {
  TswRig rig;
  rig.line.line.to_read = ly2_block(kTswStart3in4 + kTswStart3in4) +
                          ly2_block("\x1f\x3e\x41" + three_in_four(tsw_header("R.BIN", 10, 5)));
  rig.run();
  // In the 3-in-4 coding an abort is 0x13 twice; the transparent transfers in the tests below send
  // 0x15 twice before it.
  EXPECT_EQ(rig.tsw.abort_keys, "\x13\x13");
  EXPECT_NE(rig.log().find("Fehler\tRecovery unm\xf6glich;"), std::string::npos);
  EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/R.BIN.part"));
  // The refused header still counts as block 1, and the second start sequence has not set the
  // numbering back.
  EXPECT_EQ(rig.tsw.expected_block, 2);
}

// Takes the place of the transfer's write function and fails as the system call does, with -1 and
// the reason in errno.
ssize_t full_disk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// One byte less than the 100-byte file that the test offers, so the refusal is checked right at
// the limit.
uint64_t little_room(const std::string&) {
  return 99;
}

TEST(TswTransfer, AFullDiskOrAShortFileIsNeverTakenForAWholeOne) {
  for (bool disk_full : {true, false}) {
    TswRig rig;
    if (disk_full) rig.tsw.write = full_disk;
    std::vector<std::string> blocks = tsw_ddata_blocks("S.BIN", std::string(100, 's'), 50);
    // Without the last of the three blocks, the header and 50 of the 100 bytes arrive.
    if (!disk_full) blocks.pop_back();  // the centre stops after half the file
    rig.line.line.to_read = tsw_centre_stream(true, blocks);
    rig.run();
    EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/S.BIN")) << rig.log();
    EXPECT_EQ(rig.tsw.files, (std::vector<std::string>{"- S.BIN"})) << rig.log();
    if (disk_full) {
      EXPECT_EQ(rig.tsw.abort_keys, "\x15\x15\x13\x13");
    } else {
      // What did arrive stays under the .part name, and the file is listed with a minus; the final
      // name is kept for complete files.
      EXPECT_EQ(read_file(rig.dir.path() + "/TSW/S.BIN.part"), std::string(50, 's'));
    }
  }
}

TEST(TswTransfer, AFileLargerThanTheFreeSpaceIsRefused) {
  TswRig rig;
  rig.tsw.free_space = little_room;
  rig.line.line.to_read =
      tsw_centre_stream(true, tsw_ddata_blocks("S.BIN", std::string(100, 's'), 50));
  rig.run();
  EXPECT_EQ(rig.tsw.abort_keys, "\x15\x15\x13\x13");
  EXPECT_NE(rig.log().find("Fehler\tKein Platz f\xfcr S.BIN: 99 Byte frei"), std::string::npos)
      << rig.log();
  EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/S.BIN.part"));
}

TEST(TswTransfer, DatesAndCloseWithoutAFile) {
  // The digits are year, month, day and time, two each. Year 79 is read as 2079 and 85 as 1985, so
  // the change of century lies between them; a missing time becomes midnight.
  EXPECT_EQ(zeti::tsw_date_text("050101120000"), "01.01.2005 12:00:00");
  EXPECT_EQ(zeti::tsw_date_text("791231235959"), "31.12.2079 23:59:59");
  EXPECT_EQ(zeti::tsw_date_text("850101"), "01.01.1985 00:00:00");
  zeti::TswTransfer t;
  // The coding decides the abort keys, so it is set by hand here: this transfer has no decoder
  // attached and no file open, and closing it still asks the centre to stop.
  t.transparent = true;
  zeti::tsw_close(t);
  EXPECT_EQ(t.abort_keys, "\x15\x15\x13\x13");
}

}  // namespace
