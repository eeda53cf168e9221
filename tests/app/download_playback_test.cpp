// A recorded session with a Telesoftware and a FIF download played in the program as
// `zeti --play` plays it: both windows open and show the progress, the picture reaches
// the viewer while it arrives, and the files land whole in their folders.
#include <gtest/gtest.h>

#include <set>

#include "app/zeti.h"
#include "platform/file_io.h"
#include "support/build_start_options.h"
#include "support/download_recording.h"
#include "support/recording_viewer_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

// Plays a recorded session through the running program tick by tick, then checks the finished
// files and what the two progress windows showed on the way. The texts of the progress bars are
// gathered during the loop, because afterwards only the final 100.0% is left to read. The file
// lists and the log are read at the end through all_lines, so both windows must still be open
// then.
std::string all_lines(zeti_test::TestDialog& w, int list) {
  std::string s;
  for (int i = 0; i < w.list_count(list); ++i) s += w.list_text(list, i) + "\n";
  return s;
}

TEST(DownloadPlayback, BothWindowsShowTheProgressAndTheFilesLandInTheirFolders) {
  zeti_test::TempDir home;
  // Gives FIF a folder of its own; without this section its files land in the TSW folder.
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), "[FIF]\r\nPATH=\".\\\\FIF\\\\\"\r\n"));
  const zeti_test::DownloadRecording rec = zeti_test::download_recording();
  ASSERT_TRUE(zeti_test::write_file(home.file("DOWNLOAD.LOG"), rec.bytes));
  zeti_test::TestDialogHost dialogs;
  zeti_test::RecordingViewerWindow viewer;
  zeti::Zeti z;
  z.dialogs = &dialogs;
  z.viewer.window = &viewer;
  viewer.viewer = &z.viewer;
  zeti::StartOptions options = zeti_test::build_start_options(home.path());
  options.play = home.file("DOWNLOAD.LOG");
  ASSERT_TRUE(zeti::zeti_start(z, options)) << z.message;

  // Looked up afresh on each call: null until the window opens, and dialogs that have ended are
  // passed over although the host still holds them.
  auto window = [&](int number) -> zeti_test::TestDialog* {
    for (auto& d : dialogs.dialogs)
      if (d->template_number() == number && !d->ended()) return d.get();
    return nullptr;
  };
  std::set<std::string> tsw_bar, fif_bar;  // what the progress bars showed
  // Ticking on while the viewer is busy lets it finish the picture after the recording has run
  // out; the limit of 5000 keeps a stuck session from hanging the test.
  for (int tick = 0; tick < 5000 && (!z.shell.played_out || z.viewer.busy); ++tick) {
    zeti::zeti_tick(z);
    if (auto* w = window(124)) tsw_bar.insert(w->item_text(12416));
    if (auto* w = window(114)) fif_bar.insert(w->item_text(11422));
  }
  ASSERT_TRUE(z.shell.played_out);

  EXPECT_EQ(zeti_test::read_file(home.path() + "/TSW/" + rec.tsw_name), rec.tsw_file);
  EXPECT_EQ(zeti_test::read_file(home.path() + "/FIF/" + rec.fif_name), rec.fif_file);
  EXPECT_FALSE(zeti::file_exists(home.path() + "/TSW/" + rec.tsw_name + ".part"));
  EXPECT_FALSE(zeti::file_exists(home.path() + "/FIF/" + rec.fif_name + ".part"));

  zeti_test::TestDialog* tsw = window(124);
  zeti_test::TestDialog* fif = window(114);
  ASSERT_TRUE(tsw && fif) << "both windows stay open with their lists";
  EXPECT_EQ(all_lines(*tsw, 12414), "+ " + rec.tsw_name + "\n");
  EXPECT_EQ(all_lines(*fif, 11420), "+ " + rec.fif_name + "\n");
  EXPECT_EQ(tsw->item_text(12416), "100.0%");
  EXPECT_EQ(fif->item_text(11422), "100.0%");
  // The sets hold distinct texts, so a bar that jumps from 0.0% to 100.0% counts 0 here, and one
  // with a single stop at 40.0% counts 1, which still fails.
  for (const auto* bar : {&tsw_bar, &fif_bar}) {
    size_t between = 0;
    for (const std::string& s : *bar) between += s != "0.0%" && s != "100.0%";
    EXPECT_GT(between, 1u) << "the bars move while the files arrive";
  }
  const std::string fif_log = all_lines(*fif, 11421);
  EXPECT_NE(fif_log.find("CRC-Fehler"), std::string::npos) << fif_log;
  EXPECT_NE(fif_log.find("RESTART gesendet"), std::string::npos) << fif_log;
  EXPECT_NE(fif_log.find("Block   3: erwartet   4"), std::string::npos) << fif_log;

  // The picture went to the viewer by its command, under the name it has now.
  const int width = uint8_t(rec.tsw_file[6]) | uint8_t(rec.tsw_file[7]) << 8;
  // The width was read low byte first from offset 6, where GIF keeps it: bytes 0x40 0x01 would
  // give 64 + 256 = 320.
  EXPECT_EQ(z.viewer.picture.width, width);
  EXPECT_EQ(std::string(z.viewer_settings.file), home.path() + "/TSW/" + rec.tsw_name);
  EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.at(0).text;
  zeti::zeti_stop(z);
}

}  // namespace
