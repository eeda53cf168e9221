// A file sent in the File-Interchange-Format reaches the download directory of the
// running program: the composition root gives the decoder's unit to the download and
// types its replies at the centre's prompts.
#include <gtest/gtest.h>

#include "app/zeti.h"
#include "platform/file_io.h"
#include "support/build_start_options.h"
#include "support/fif_centre.h"
#include "support/temp_dir.h"
#include "transport/layer2_fixtures.h"

namespace {

// Sends files over a scripted line into the running program and compares what lands on disk byte
// for byte, once as FIF and once as Telesoftware. Both tests start the program first, then
// exchange its line while the transport is closed, and let ticks carry the transfer. The last test
// needs no line: it checks which folders and which automatic mode the program takes from ZETI.INI,
// and what it uses without one.
TEST(FifDownload, AFileFromTheLineLandsInTheTswDirectory) {
  zeti_test::TempDir home;
  zeti::Zeti z;
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  zeti_test::FifFile file;
  for (int i = 0; i < 5000; ++i) file.original += char(i * 7 + i / 13);
  file.payload = file.original;
  zeti_test::FifCentre centre(file);
  // Spoils block 2 on its first sending. The 5000 bytes make blocks of 2048, 2048 and 904, so with
  // one repeat the centre sends 1, 2, 2, 3.
  centre.bad_crc_once = 2;
  zeti_test::TestLine line;
  line.open_result = zeti::kLayer2Ly2;
  line_close(z.transport);
  zeti_test::test_line_install(z.transport, line);
  line_open(z.transport);
  centre.attach(line);
  centre.send(line, 1);
  for (int tick = 0; tick < 200; ++tick) zeti::zeti_tick(z);
  EXPECT_EQ(centre.sent, (std::vector<uint16_t>{1, 2, 2, 3}));
  EXPECT_EQ(zeti_test::read_file(home.path() + "/TSW/BILD.GIF"), file.original);
  zeti::zeti_stop(z);
}

TEST(TswDownload, ATransparentTransferLandsInTheTswDirectory) {
  zeti_test::TempDir home;
  zeti::Zeti z;
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  zeti_test::TestLine line;
  line.open_result = zeti::kLayer2Ly2;
  line_close(z.transport);
  zeti_test::test_line_install(z.transport, line);
  line_open(z.transport);
  using zeti_test::ly2_block, zeti_test::ly2_transparent;
  // The whole transfer is queued at once, from the start sequence to the end. The data holds 0x10
  // and 0x1f, the control codes DLE and US, which must reach the file as plain bytes.
  line.to_read = ly2_block("\x1f\x3e\x27\x40\x43\x22\x41\x41") +
                 ly2_transparent(
                     "\x1f\x3e\x41\x63\x0b\x01\x65\x05"
                     "a.gif\x67\x01\x05") +
                 ly2_block("\x1f\x58\x41") +
                 ly2_transparent(std::string("\x1f\x3e\x42\x50\x01\x00GIF\x10\x1f", 11)) +
                 ly2_block("\x1f\x3e\x33");
  for (int tick = 0; tick < 20; ++tick) zeti::zeti_tick(z);
  EXPECT_EQ(zeti_test::read_file(home.path() + "/TSW/A.GIF"), "GIF\x10\x1f");
  // Stopped before line.written is checked, because the abort keys looked for below go out on
  // closing, even though the file is already complete.
  zeti::zeti_stop(z);
  EXPECT_NE(line.written.find("\x15\x15\x13\x13"), std::string::npos)
      << "closing the program closes the transfer";
}

TEST(FifDownload, SectionsFifAndTswNameTheDirectoriesAndTheAutomaticMode) {
  zeti_test::TempDir home;
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"),
                                    "[FIF]\r\nPATH=\".\\\\LADEN\\\\\"\r\nAUTO=FALSE\r\n"
                                    "[TSW]\r\nPATH=\".\\\\TELE\\\\\"\r\n"));
  zeti::Zeti z;
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  EXPECT_TRUE(zeti::file_exists(home.path() + "/LADEN")) << z.fif.directory;
  EXPECT_FALSE(z.fif.automatic);
  EXPECT_TRUE(zeti::file_exists(home.path() + "/TELE")) << z.tsw.directory;
  zeti::zeti_stop(z);
  // Read after zeti_stop, so that a setting lost on closing would be noticed.
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("AUTO=FALSE"), std::string::npos) << ini;

  // A second program in an empty home shows the defaults: folder TSW and automatic mode on.
  zeti_test::TempDir fresh;
  zeti::Zeti y;
  ASSERT_TRUE(zeti::zeti_start(y, zeti_test::build_start_options(fresh.path()))) << y.message;
  EXPECT_TRUE(zeti::file_exists(fresh.path() + "/TSW"));
  EXPECT_TRUE(y.fif.automatic);
  zeti::zeti_stop(y);
}

}  // namespace
