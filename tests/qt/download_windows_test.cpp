// The download windows in the real program: a recording with a Telesoftware and a FIF
// transfer played as `zeti --play` plays it opens both, their bars move, and a
// minimised window tells its file in its caption and shows its icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "config/text_helpers.h"
#include "main_window.h"
#include "platform/file_io.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "support/build_start_options.h"
#include "support/download_recording.h"
#include "support/temp_dir.h"

namespace {

TEST(DownloadWindowsOnScreen, ARecordingShowsBothWindowsWithProgressAndIcons) {
  zeti_test::TempDir home;
  const zeti_test::DownloadRecording rec = zeti_test::download_recording();
  ASSERT_TRUE(zeti_test::write_file(home.file("DOWNLOAD.LOG"), rec.bytes));
  zeti_qt::MainWindow window;
  zeti::StartOptions options = zeti_test::build_start_options(home.path());
  options.play = home.file("DOWNLOAD.LOG");
  std::string message;
  ASSERT_TRUE(window.start(options, {}, message)) << message;
  window.show();
  zeti::Zeti& z = window.core();
  auto* host = static_cast<zeti_qt::QtDialogHost*>(z.dialogs);
  auto find = [&](int number) -> zeti_qt::QtDialog* {
    for (zeti_qt::QtDialog* d : host->open_dialogs())
      if (d->template_number() == number) return d;
    return nullptr;
  };
  std::set<std::string> bars;
  for (int i = 0; i < 5000 && (!z.shell.played_out || z.viewer.busy); ++i) {
    zeti::zeti_tick(z);
    qApp->processEvents();
    if (auto* d = find(124)) bars.insert("T" + d->item_text(12416));
    if (auto* d = find(114)) bars.insert("F" + d->item_text(11422));
  }
  ASSERT_TRUE(z.shell.played_out);
  EXPECT_EQ(zeti_test::read_file(home.path() + "/TSW/" + rec.tsw_name), rec.tsw_file);
  EXPECT_EQ(zeti_test::read_file(home.path() + "/TSW/" + rec.fif_name), rec.fif_file);

  zeti_qt::QtDialog* tsw = find(124);
  zeti_qt::QtDialog* fif = find(114);
  ASSERT_TRUE(tsw && fif);
  EXPECT_TRUE(tsw->widget()->isVisible() && fif->widget()->isVisible());
  EXPECT_EQ(tsw->item_text(12416), "100.0%");
  EXPECT_EQ(fif->item_text(11422), "100.0%");
  EXPECT_GT(bars.size(), 6u) << "both bars moved on screen";
  EXPECT_FALSE(tsw->widget()->windowIcon().isNull());
  EXPECT_FALSE(fif->widget()->windowIcon().isNull());

  // For a look by eye: the windows as they stand at the end.
  tsw->widget()->grab().save(QString::fromStdString(ZETI_BUILD_DIR "/download_window_124.png"));
  fif->widget()->grab().save(QString::fromStdString(ZETI_BUILD_DIR "/download_window_114.png"));

  fif->widget()->showMinimized();
  qApp->processEvents();
  EXPECT_TRUE(fif->minimized());
  EXPECT_EQ(fif->caption(),
            rec.fif_name + " " + zeti::format_grouped(uint32_t(rec.fif_file.size())));
  fif->widget()->showNormal();
  qApp->processEvents();
  EXPECT_EQ(fif->caption(), "Bildschirmtext File-Interchange-Format");
  EXPECT_EQ(tsw->caption(), "Zeti Telesoftware") << "showing a window is no size change";
  window.close();
  qApp->processEvents();
}

}  // namespace
