// The progress windows of the downloads, opened by the running program when a
// transfer starts: what they show while and after a file arrives, and what their
// buttons send to the centre.
#include <gtest/gtest.h>

#include "app/zeti.h"
#include "config/text_helpers.h"
#include "support/build_start_options.h"
#include "support/fif_centre.h"
#include "support/recording_viewer_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "transport/layer2_fixtures.h"

namespace {

// Runs the whole program on a scripted line and checks the two download windows through a test
// dialog host. The tests put bytes on the line, directly for Telesoftware and through a FifCentre
// for FIF, and let the program work for some ticks. Then they look up the window by its template
// number, read its items and click its buttons. What a click caused is seen in line.written, in
// the blocks the centre sent, or in the state of z.
struct DownloadWindows : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::TestDialogHost dialogs;
  zeti_test::TestLine line;
  zeti_test::RecordingViewerWindow viewer;
  zeti::Zeti z;
  void SetUp() override {
    z.dialogs = &dialogs;
    z.viewer.window = &viewer;
    viewer.viewer = &z.viewer;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
    // Set before line_open below, so that the reopened line comes up in LY2, the framing the test
    // blocks are built in.
    line.open_result = zeti::kLayer2Ly2;
    // The program has already opened its own line in zeti_start; it is closed first, then the
    // scripted one takes its place and is opened.
    line_close(z.transport);
    zeti_test::test_line_install(z.transport, line);
    line_open(z.transport);
  }
  // gtest calls this even when an ASSERT leaves the test body early, so the program is stopped
  // while the line and the dialogs still exist.
  void TearDown() override { zeti::zeti_stop(z); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) zeti::zeti_tick(z);
  }
  zeti_test::TestDialog* window(int number) {
    for (auto& d : dialogs.dialogs)
      if (d->template_number() == number && !d->ended()) return d.get();
    return nullptr;
  }
  static std::string text(zeti_test::TestDialog& w, int item) { return w.item_text(item); }
};

TEST_F(DownloadWindows, TelesoftwareShowsTheFileAndItsButtonsSendTerAndTheAbortKeys) {
  using zeti_test::ly2_block, zeti_test::ly2_transparent;
  line.to_read = ly2_block("\x1f\x3e\x27\x40\x43\x22\x41\x41");
  ticks(5);
  zeti_test::TestDialog* w = window(124);
  ASSERT_NE(w, nullptr) << "the start sequence opens the window";
  EXPECT_EQ(w->caption(), "Zeti Telesoftware");
  EXPECT_EQ(text(*w, 12407), "8 bit transparent");
  EXPECT_EQ(text(*w, 12409), z.tsw.directory);
  EXPECT_EQ(text(*w, 12416), "0.0%");
  EXPECT_FALSE(w->enabled(12403));

  // The announced size is the \x05 at the end, and the data block carries those 5 bytes: GIF,
  // 0x10, 0x1f. The name stands in a literal of its own because a hex escape runs on over hex
  // digits and would swallow the a of a.gif. The data block needs its length of 11, 6 bytes ahead
  // of the data plus 5, as it contains a zero byte that would end a plain C string.
  line.to_read = ly2_transparent(
                     "\x1f\x3e\x41\x63\x0b\x01\x65\x05"
                     "a.gif\x67\x01\x05") +
                 ly2_block("\x1f\x58\x41") +
                 ly2_transparent(std::string("\x1f\x3e\x42\x50\x01\x00GIF\x10\x1f", 11)) +
                 ly2_block("\x1f\x3e\x33");
  ticks(20);
  EXPECT_EQ(text(*w, 12408), "A.GIF");
  EXPECT_EQ(text(*w, 12412), zeti::format_grouped(5));
  EXPECT_EQ(text(*w, 12404), zeti::format_grouped(5));
  EXPECT_EQ(text(*w, 12416), "100.0%");
  ASSERT_EQ(w->list_count(12414), 1);
  EXPECT_EQ(w->list_text(12414, 0), "+ A.GIF");
  EXPECT_EQ(w->list_selection(12414), 0);
  ASSERT_GT(w->list_count(12415), 0);
  EXPECT_EQ(w->list_selection(12415), w->list_count(12415) - 1)
      << "the log follows its newest line";
  // Button 2 is relabelled once the file is complete. \xDF is the sharp s in Latin-1, and the
  // literal is split after it because the following e is a hex digit too.
  EXPECT_EQ(text(*w, 2),
            "Schlie\xDF"
            "en");

  // Drops the bytes sent during the transfer, so that the check sees only what the click caused.
  line.written.clear();
  ASSERT_TRUE(w->click(12403));
  ticks(2);
  EXPECT_EQ(line.written.find("\x1c"), line.written.size() - 1) << "TER to the provider";
  EXPECT_FALSE(w->enabled(12403));

  line.written.clear();
  ASSERT_TRUE(w->click(2));
  ticks(2);
  // w can still be read here because the host keeps ended dialogs; window(124) would no longer
  // find it.
  EXPECT_TRUE(w->ended()) << "cancel closes the window";
  EXPECT_FALSE(z.tsw.active);
  EXPECT_NE(line.written.find("\x15\x15\x13\x13"), std::string::npos) << "the abort keys";
}

TEST_F(DownloadWindows, FifShowsProgressAndWithoutTheAutomaticModeWaitsForTheButtons) {
  zeti_test::FifFile file;
  // i * 7 alone repeats after 256 bytes; i / 13 shifts the pattern, so a block written twice or in
  // the wrong place changes the file. Byte 0 is 0, while byte 2048, the first of block 2, is 157.
  for (int i = 0; i < 5000; ++i) file.original += char(i * 7 + i / 13);
  file.payload = file.original;
  zeti_test::FifCentre centre(file);
  centre.attach(line);
  // Must be off before the first block arrives, or the program would answer it without waiting for
  // a button.
  z.fif.automatic = false;
  centre.send(line, 1);
  ticks(20);
  zeti_test::TestDialog* w = window(114);
  ASSERT_NE(w, nullptr) << "the announcement opens the window";
  EXPECT_EQ(w->caption(), "Zeti File-Interchange-Format");
  EXPECT_EQ(text(*w, 11414), "FIF transparent");
  EXPECT_EQ(text(*w, 11415), "BILD.GIF");
  EXPECT_EQ(text(*w, 11417), z.fif.directory);
  EXPECT_EQ(w->check_state(12703), 0);
  // The first block arrived whole with a good CRC: CONT and SKIP wait for the user.
  EXPECT_TRUE(w->enabled(11405));
  EXPECT_EQ(centre.sent, std::vector<uint16_t>{1}) << "nothing answered yet";
  const std::string percent = text(*w, 11422);
  EXPECT_NE(percent, "100.0%");
  EXPECT_EQ(text(*w, 2), "Abbruch");

  // The user turns the automatic mode back on, then presses CONT once.
  ASSERT_TRUE(w->click(12703));
  EXPECT_TRUE(z.fif.automatic);
  // Block 1 is still waiting for its answer, so it takes this one click; the automatic mode
  // answers the blocks after it.
  ASSERT_TRUE(w->click(11405));
  ticks(200);
  EXPECT_EQ(text(*w, 11422), "100.0%");
  EXPECT_EQ(text(*w, 11407), zeti::format_grouped(5000));
  ASSERT_EQ(w->list_count(11420), 1);
  EXPECT_EQ(w->list_text(11420, 0), "+ BILD.GIF");
  EXPECT_EQ(text(*w, 2),
            "Schlie\xDF"
            "en");
  EXPECT_FALSE(w->enabled(11405));

  ASSERT_TRUE(w->click(2));
  ticks(2);
  EXPECT_TRUE(w->ended());
  EXPECT_FALSE(z.fif.active);
}

// Minimised, the window names the file and its progress in its caption and shows its
// icon; restored, it gets its caption back.
TEST_F(DownloadWindows, MinimisedTheTelesoftwareWindowShowsTheProgressInItsCaption) {
  using zeti_test::ly2_block, zeti_test::ly2_transparent;
  line.to_read = ly2_block("\x1f\x3e\x27\x40\x43\x22\x41\x41") +
                 ly2_transparent(
                     "\x1f\x3e\x41\x63\x0b\x01\x65\x05"
                     "a.bin\x67\x01\x0a") +
                 ly2_block("\x1f\x58\x41") +
                 ly2_transparent(std::string("\x1f\x3e\x42\x50\x01\x00"
                                             "abcd",
                                             10)) +
                 ly2_block("\x1f\x58\x41");
  ticks(20);
  zeti_test::TestDialog* w = window(124);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->icon, 5004);
  EXPECT_EQ(text(*w, 12402), "2");
  w->minimize();
  // The percentage is padded to the width of 100.0%, hence two spaces before 40.0%: 4 of the 10
  // announced bytes have arrived. No tick runs between minimize and this check.
  EXPECT_EQ(w->caption(), "A.BIN  40.0%") << "at once";
  line.to_read = ly2_transparent(std::string("\x1f\x3e\x43\x50\x01\x00"
                                             "efghij",
                                             12)) +
                 ly2_block("\x1f\x58\x41");
  ticks(10);
  EXPECT_EQ(w->caption(), "A.BIN 100.0%");
  line.to_read = ly2_block("\x1f\x3e\x33");
  ticks(10);
  EXPECT_EQ(w->caption(), "A.BIN " + zeti::format_grouped(10)) << "closed: the bytes received";
  w->restore();
  EXPECT_EQ(w->caption(), "Zeti Telesoftware");
  // Further ticks must not put the progress text back into the caption of a restored window.
  ticks(2);
  EXPECT_EQ(w->caption(), "Zeti Telesoftware");
  EXPECT_EQ(w->list_text(12414, 0), "+ A.BIN");
}

// Without the automatic mode the button to press next gets the focus: REST after a
// wrong CRC, CONT after a good block, SKIP for a block sent again.
TEST_F(DownloadWindows, FifMovesTheFocusToTheButtonToPressAndShowsItsProgressMinimised) {
  zeti_test::FifFile file;
  for (int i = 0; i < 5000; ++i) file.original += char(i * 7 + i / 13);
  file.payload = file.original;
  zeti_test::FifCentre centre(file);
  centre.attach(line);
  // Makes the centre send block 2 a second time where block 3 is due. With the spoiled first block
  // below, the order becomes 1, 1, 2, 2, 3 and each of the three buttons gets its turn.
  centre.repeat_after = 2;
  z.fif.automatic = false;
  centre.send(line, 1, true);
  ticks(20);
  zeti_test::TestDialog* w = window(114);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->icon, 5002);
  EXPECT_EQ(w->focused_item(), 11424) << "REST";
  ASSERT_TRUE(w->click(11424));
  ticks(20);
  EXPECT_EQ(centre.sent, (std::vector<uint16_t>{1, 1}));
  EXPECT_EQ(w->focused_item(), 11405) << "CONT";

  w->minimize();
  EXPECT_EQ(w->caption(), "BILD.GIF 41.0%");  // 2048 of 5000 bytes
  w->restore();
  EXPECT_EQ(w->caption(), "Bildschirmtext File-Interchange-Format");

  ASSERT_TRUE(w->click(11405));
  ticks(20);
  EXPECT_EQ(w->focused_item(), 11405);
  ASSERT_TRUE(w->click(11405));
  ticks(20);
  EXPECT_EQ(centre.sent, (std::vector<uint16_t>{1, 1, 2, 2}));
  EXPECT_EQ(w->focused_item(), 11426) << "SKIP";
  // SKIP passes over the second copy of block 2 and brings block 3; the comparison at the end
  // fails if that copy was written as well.
  ASSERT_TRUE(w->click(11426));
  ticks(20);
  ASSERT_TRUE(w->click(11405));
  ticks(20);
  EXPECT_EQ(zeti_test::read_file(z.fif.directory + "/BILD.GIF"), file.original);
}

// A picture is shown while it arrives; the viewer keeps the name the file gets.
TEST_F(DownloadWindows, AGifArrivingIsShownByTheViewer) {
  zeti_test::FifFile file;
  file.original = zeti_test::read_file(ZETI_SOURCE_DIR "/tests/data/gif/pygif_interlace.gif");
  // Stops here if the picture could not be read, before bytes 6 and 7 are used for the width.
  ASSERT_GT(file.original.size(), 10u);
  file.payload = file.original;
  zeti_test::FifCentre centre(file);
  centre.attach(line);
  centre.send(line, 1);
  // The file is not open yet on the first ticks, so fd alone would end the loop at once; the first
  // 10 ticks run in any case. After that it goes on until the file is closed and the viewer is
  // done, at most 300 ticks.
  for (int i = 0; i < 300 && (z.fif.fd >= 0 || z.viewer.busy || i < 10); ++i) zeti::zeti_tick(z);
  EXPECT_EQ(zeti_test::read_file(z.fif.directory + "/BILD.GIF"), file.original);
  const int width = uint8_t(file.original[6]) | uint8_t(file.original[7]) << 8;
  EXPECT_EQ(z.viewer.picture.width, width);
  EXPECT_EQ(std::string(z.viewer_settings.file), home.path() + "/TSW/BILD.GIF");
  EXPECT_EQ(z.viewer_settings.type, zeti::kFilterGif);
  EXPECT_FALSE(z.viewer.busy);
  EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.at(0).text;
}

}  // namespace
