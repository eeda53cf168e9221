// File-Interchange-Format downloads from a scripted centre on an LY2 line: the blocks
// go through the transport and the decoder as in a session, and the replies the
// terminal types back decide what the centre sends next.
#include "download/fif_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/file_io.h"
#include "support/decoder_harness.h"
#include "support/fif_centre.h"
#include "support/lzhuf_encoder.h"
#include "support/temp_dir.h"
#include "transport/layer2_fixtures.h"

namespace {

using namespace zeti_test;

// Runs whole downloads between a scripted centre and the transfer, with a real line, decoder page
// and temporary directory between them. Blocks sent by the centre reach the transfer through the
// page's decoder; its replies are collected in run() and typed back once a DCT has been counted,
// which lets the centre go on. A test sets up the file and the faults first, then calls send, then
// run, and looks at the files, the log and the replies. The other tests call the transfer's
// functions directly, for closing and for file names.
struct FifRig {
  DecodedPage page = new_page();
  // Takes the address of the page's decoder, so page has to stay declared above it: members are
  // built in that order.
  Layer2Rig line{zeti::kLayer2Ly2, &page.d()};
  zeti::FifTransfer fif;
  TempDir dir;
  FifCentre centre;

  explicit FifRig(const FifFile& file) : centre(file) {
    // The rig does not create TSW itself; it appears with the first download.
    fif.directory = dir.path() + "/TSW";
    zeti::fif_attach(fif, page.d());
    centre.attach(line.line);
  }
  // Holds one reply until a DCT is there for it; a newer reply replaces one still waiting.
  std::string dct_reply;
  // What the composition root and the session's answers do every tick: the reply
  // waits for the next DCT.
  void run(int ticks = 400) {
    for (int i = 0; i < ticks; ++i) {
      zeti::pump_line(*line.t);
      if (std::string r = zeti::fif_take_reply(fif); !r.empty()) dct_reply = r;
      // The count drops only when a reply goes out, so a DCT that came before its reply is kept
      // for it. At most one reply leaves per tick.
      if (page.d().sub_count && !dct_reply.empty()) {
        --page.d().sub_count;
        zeti::send_text(*line.t, reinterpret_cast<const uint8_t*>(dct_reply.data()),
                        dct_reply.size(), true);
        dct_reply.clear();
      }
    }
    // One more pump, so that a reply sent in the last tick is followed by one too.
    zeti::pump_line(*line.t);
  }
  std::string log() const {
    std::string s;
    for (const auto& l : fif.log) s += l + "\n";
    return s;
  }
};

// The same bytes on each run, and a shorter result is the start of a longer one. Every seventh
// byte is pseudo-random and hides the text there: the DLE at 21 is replaced, the next one at 50
// stays, so the line has to carry DLE as data.
std::string some_bytes(size_t n) {
  std::string s;
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245 + 12345;
    s += char(i % 7 == 0 ? x >> 16 : "GIF89a, text and DLE \x10 again "[i % 29]);
  }
  return s;
}

TEST(FifTransfer, ThreeBlocksWithACrcErrorAndARepeatArriveWhole) {
  FifFile file;
  // With blocks of 2048 bytes this makes two full blocks and one of 100.
  file.original = file.payload = some_bytes(2048 + 2048 + 100);
  FifRig rig(file);
  // Block 2 goes out three times: spoilt, good, and once more as a repeat. Were the repeat written
  // as well, the file would be 2048 bytes too long.
  rig.centre.bad_crc_once = 2;
  rig.centre.repeat_after = 2;
  rig.centre.send(rig.line.line, 1);
  rig.run();
  EXPECT_EQ(rig.centre.sent, (std::vector<uint16_t>{1, 2, 2, 2, 3}));
  // Good, restart (APU 0 0 TER after an empty 0x83), good, skip of the repeat, good.
  EXPECT_EQ(rig.centre.replies,
            (std::vector<std::string>{"\x1c", "\x0b\x30\x30\x1c", "\x1c", "\x1c"}));
  EXPECT_EQ(read_file(rig.dir.path() + "/TSW/BILD.GIF"), file.original) << rig.log();
  EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/BILD.GIF.part"));
  EXPECT_EQ(rig.fif.files, (std::vector<std::string>{"+ BILD.GIF"}));
  const std::string log = rig.log();
  EXPECT_NE(log.find("Block   1: CRC 0x"), std::string::npos) << log;
  EXPECT_NE(log.find("ok; 2048 Byte geschrieben; CONTINUE gesendet"), std::string::npos) << log;
  EXPECT_NE(log.find(" CRC-Fehler 0x"), std::string::npos);
  EXPECT_NE(log.find("Block   2: erwartet   3\n"), std::string::npos) << log;
  EXPECT_EQ(rig.page.d().block_hook, zeti::block_hook_forward);
}

TEST(FifTransfer, LzhAndRptBlocksAreDecodedIntoTheFile) {
  for (uint8_t compression : {zeti::kFifLzh, zeti::kFifRpt}) {
    FifFile file;
    file.compression = compression;
    // The path has to go, and the file lands as TEXT.TXT. The capitals do not come from
    // fif_safe_name, which keeps the case of nul.txt below.
    file.name = "C:\\DATEN\\text.txt";
    std::string original;
    for (int i = 0; i < 800; ++i) original += "Zeile " + std::to_string(i % 37) + " ....\r\n";
    file.original = original;
    if (compression == zeti::kFifLzh) {
      const auto s =
          lzhuf_encode({reinterpret_cast<const uint8_t*>(original.data()), original.size()});
      file.payload.assign(s.begin(), s.end());
    } else {
      // Runs of dots as x RPT n; a real 0x12 would be RPT RPT.
      for (size_t i = 0; i < original.size(); ++i) {
        if (original.compare(i, 4, "....") == 0) {
          file.payload += std::string(".\x12\x23");  // one dot and three copies
          // With the loop's own step this passes the four dots that the three payload bytes
          // replace.
          i += 3;
        } else {
          file.payload += original[i];
        }
      }
    }
    file.block_size = 100;  // the decoders keep their state across blocks
    FifRig rig(file);
    // The spoilt block must not move the decoder's state on, or the good copy after it would be
    // decoded from the wrong place.
    rig.centre.bad_crc_once = 2;
    rig.centre.send(rig.line.line, 1);
    rig.run();
    EXPECT_EQ(read_file(rig.dir.path() + "/TSW/TEXT.TXT"), original) << rig.log();
    EXPECT_NE(rig.log().find(compression == zeti::kFifLzh ? "LZH Dekoder initialisiert"
                                                          : "RPT Dekoder initialisiert"),
              std::string::npos);
  }
}

TEST(FifTransfer, AWrongFileChecksumKeepsThePartFile) {
  FifFile file;
  file.original = file.payload = some_bytes(300);
  FifRig rig(file);
  // Still 300 bytes, so the length agrees and only the sum can tell: the last byte is '!' where
  // the payload has 'e'.
  rig.centre.file.original = some_bytes(299) + "!";  // the header's sum is of another file
  rig.centre.send(rig.line.line, 1);
  rig.run(50);
  EXPECT_EQ(read_file(rig.dir.path() + "/TSW/BILD.GIF.part"), file.original);
  EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/BILD.GIF"));
  EXPECT_EQ(rig.fif.files, (std::vector<std::string>{"- BILD.GIF"}));
}

TEST(FifTransfer, ManualModeWaitsForTheButtons) {
  FifFile file;
  file.original = file.payload = some_bytes(150);
  // 150 bytes in blocks of 100: one full block and a last one of 50.
  file.block_size = 100;
  FifRig rig(file);
  rig.fif.automatic = false;
  rig.centre.send(rig.line.line, 1);
  rig.run(20);
  EXPECT_TRUE(rig.centre.replies.empty());
  EXPECT_TRUE(rig.fif.can_cont);
  EXPECT_FALSE(rig.fif.can_rest);         // the CRC held
  zeti::fif_rest(rig.fif, rig.page.d());  // not offered: does nothing
  zeti::fif_cont(rig.fif, rig.page.d());
  rig.run(20);  // the DCT came before the press and is still counted: the reply goes
  EXPECT_EQ(rig.centre.replies, (std::vector<std::string>{"\x1c"}));
  EXPECT_EQ(rig.centre.sent, (std::vector<uint16_t>{1, 2}));
  // No run follows: the press for the last block finishes the file by itself.
  zeti::fif_cont(rig.fif, rig.page.d());
  EXPECT_EQ(read_file(rig.dir.path() + "/TSW/BILD.GIF"), file.original);
}

// Takes the place of the write call and fails as a full disk does, with -1 and errno set.
ssize_t full_disk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// One byte less than the 3000-byte file needs, the nearest value that must be refused.
uint64_t little_room(const std::string&) {
  return 2999;
}

TEST(FifTransfer, AFullDiskTooLittleRoomOrAnUncreatableFileStopAndAbort) {
  // 0 fails in the write, 1 in the check for room, 2 because a plain file holds the name of the
  // directory. Each must end with the same abort on the line and no finished file.
  for (int fault : {0, 1, 2}) {
    SCOPED_TRACE(fault);
    FifFile file;
    file.original = file.payload = some_bytes(3000);
    FifRig rig(file);
    if (fault == 0) rig.fif.write = full_disk;
    if (fault == 1) rig.fif.free_space = little_room;
    if (fault == 2) write_file(rig.dir.path() + "/TSW", "a file where the directory should be");
    rig.centre.send(rig.line.line, 1);
    rig.run(20);
    EXPECT_NE(rig.line.line.written.find("\x15\x15\x13\x13"), std::string::npos) << rig.log();
    EXPECT_NE(rig.log().find("Fehler\t"), std::string::npos);
    EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/BILD.GIF"));
    EXPECT_EQ(rig.page.d().block_hook, zeti::block_hook_forward);
  }
}

TEST(FifTransfer, CloseClearsThePendingReplyAndAbortsAnOpenFile) {
  FifFile file;
  file.original = file.payload = some_bytes(3000);
  FifRig rig(file);
  rig.centre.send(rig.line.line, 1);
  // Pumped directly and not through run(), so no reply goes back and the 3000 bytes stay
  // incomplete with the file open.
  zeti::pump_line(*rig.line.t);
  zeti::pump_line(*rig.line.t);
  EXPECT_EQ(zeti::fif_close(rig.fif), "\x15\x15\x13\x13");
  // Nothing may be left to send after the abort, which fif_close returns to its caller.
  EXPECT_EQ(zeti::fif_take_reply(rig.fif), "");
  EXPECT_TRUE(zeti::file_exists(rig.dir.path() + "/TSW/BILD.GIF.part"));
  EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/BILD.GIF"));
}

TEST(FifTransfer, NamesFromTheLineStayInTheDirectory) {
  // What the cases fix: the part after the last slash, backslash or colon counts; an empty name or
  // one of dots alone gets the default; device names get an underscore in either case and with an
  // extension, but COM10 is none; control and 8-bit bytes become underscores one by one. The cut
  // at 250 leaves room for ".part" within 255, a common limit for file names.
  const std::pair<std::string, std::string> cases[] = {
      {"../../etc/passwd", "passwd"},
      {"/ABS/PATH.TXT", "PATH.TXT"},
      {"C:\\TSW\\..", "FILENAME.FIF"},
      {"A:.", "FILENAME.FIF"},
      {"", "FILENAME.FIF"},
      {"...", "FILENAME.FIF"},
      {"CON", "_CON"},
      {"nul.txt", "_nul.txt"},
      {"COM1.DAT", "_COM1.DAT"},
      {"COM10.DAT", "COM10.DAT"},
      {"A\x01\x1b\xe4.TXT", "A___.TXT"},
      {std::string(300, 'X'), std::string(250, 'X')},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(zeti::fif_safe_name(in), out) << in;
}

}  // namespace

// Aimed at a provider's directory, the file lands there and the target stays set for
// the next one (only Telesoftware clears it).
namespace {
TEST(FifTransfer, AProvidersTargetTakesTheFileAndStaysSet) {
  FifFile file;
  file.original = file.payload = some_bytes(300);
  FifRig rig(file);
  // fif.directory still names TSW, so an active target has to win over it. The transfer gets its
  // address, and the flag is read back at the end.
  zeti::DownloadTarget target{true, rig.dir.path() + "/ZRIP/ACME"};
  rig.fif.target = &target;
  rig.centre.send(rig.line.line, 1);
  rig.run();
  EXPECT_EQ(read_file(rig.dir.path() + "/ZRIP/ACME/BILD.GIF"), file.original) << rig.log();
  EXPECT_FALSE(zeti::file_exists(rig.dir.path() + "/TSW/BILD.GIF"));
  EXPECT_NE(rig.log().find("ZRIP Resourcen!"), std::string::npos);
  EXPECT_TRUE(target.active);
}
}  // namespace
