// The real program under the offscreen platform: it starts on the demo recording,
// steps through its pages with TER, opens the dialogs it can, and shows exactly the
// page the core renders by itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <memory>

#include "display/page_image.h"
#include "display/page_view.h"
#include "main_window.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "support/temp_dir.h"
#include "transport/playback.h"
#include "transport/transport.h"

namespace {

QApplication* the_app = nullptr;  // made by main, before any test runs
QApplication& app() {
  return *the_app;
}

zeti::StartOptions demo_options(const std::string& home) {
  zeti::StartOptions o;
  o.home = home;
  o.resource_file = ZETI_BUILD_DIR "/ZETI.RES";
  o.font_dir = ZETI_BUILD_DIR "/fonts";
  o.play = ZETI_BUILD_DIR "/demo/ZETI0001.LOG";
  o.step_pages = true;
  return o;
}

void run_ticks(zeti_qt::MainWindow& w, int ticks) {
  for (int i = 0; i < ticks; ++i) {
    zeti::zeti_tick(w.core());
    app().processEvents();
  }
}

TEST(ProgramSmoke, StepsThroughTheDemoAndShowsWhatTheCoreRenders) {
  app();
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  std::string message;
  ASSERT_TRUE(window.start(demo_options(home.path()), {}, message)) << message;
  window.show();
  run_ticks(window, 20);
  EXPECT_EQ(window.core().decoder->sub_count > 0 || window.core().shell.played_out, true);
  int pages = 0;
  while (!window.core().shell.played_out && pages < 50) {
    zeti::zeti_command(window.core(), 20056);  // TER: the next page
    run_ticks(window, 10);
    ++pages;
  }
  EXPECT_TRUE(window.core().shell.played_out) << "the recording plays to its end with TER";

  // The core's own rendering of the recording at the window's size.
  auto view = zeti::page_view_new();
  const zeti::DisplayGeometry& g = window.core().renderer.geometry;
  ASSERT_TRUE(
      zeti::page_view_start(*view, ZETI_BUILD_DIR "/fonts", g.client_width, g.client_height));
  zeti::Transport t;
  zeti::transport_init(t, &view->decoder);
  ASSERT_GT(zeti::play_recording(t, ZETI_BUILD_DIR "/demo/ZETI0001.LOG"), 0);
  zeti::RgbImage expected;
  zeti::compose_page_image(view->decoder, view->renderer.geometry, expected);
  const QImage shown = window.page_image();
  ASSERT_EQ(shown.width(), expected.width);
  ASSERT_EQ(shown.height(), expected.height);
  int differing = 0;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      const QRgb p = shown.pixel(x, y);
      const uint8_t* e = &expected.rgb[size_t(y * expected.width + x) * 3];
      differing += qRed(p) != e[0] || qGreen(p) != e[1] || qBlue(p) != e[2];
    }
  EXPECT_EQ(differing, 0);
  window.close();
  app().processEvents();
}

TEST(ProgramSmoke, DialogsOpenFromTheirTemplatesAndClose) {
  app();
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  std::string message;
  ASSERT_TRUE(window.start(demo_options(home.path()), {}, message)) << message;
  auto* host = static_cast<zeti_qt::QtDialogHost*>(window.core().dialogs);
  for (int command : {20001, 20058}) {
    int seen = 0;
    // Closes the modal dialog as soon as it is up, after checking it was built.
    QTimer::singleShot(50, [&] {
      for (zeti_qt::QtDialog* d : host->open_dialogs()) {
        ++seen;
        EXPECT_TRUE(d->has_item(1)) << "template " << d->template_number();
        d->widget()->reject();
      }
    });
    zeti::zeti_command(window.core(), command);
    EXPECT_EQ(seen, 1) << "command " << command;
  }
  window.close();
  app().processEvents();
}

}  // namespace

// The application object must outlive every test and go before Qt's own statics.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication a(argc, argv);
  the_app = &a;
  return RUN_ALL_TESTS();
}
