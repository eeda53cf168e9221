// The real program under the offscreen platform: it starts on the demo recording,
// steps through its pages with TER, opens the dialogs it can, and shows exactly the
// page the core renders by itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <memory>

#include "decoder/page_ops.h"
#include "display/page_image.h"
#include "display/page_view.h"
#include "main_window.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/loopback_centre.h"
#include "support/temp_dir.h"
#include "tool_window.h"
#include "transport/playback.h"
#include "transport/transport.h"

namespace {

QApplication* the_app = nullptr;  // made by main, before any test runs
QApplication& app() {
  return *the_app;
}

zeti::StartOptions demo_options(const std::string& home) {
  zeti::StartOptions o = zeti_test::build_start_options(home);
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
  zeti::Zeti& z = window.core();
  // Ticks until the playback holds at a page end (DCT) or has ended.
  auto to_page_end = [&] {
    for (int i = 0; i < 1000 && z.decoder->sub_count == 0 && !z.shell.played_out; ++i)
      run_ticks(window, 1);
  };
  to_page_end();
  ASSERT_TRUE(z.decoder->sub_count > 0) << "the first page waits for TER";
  int pages = 0;
  while (!z.shell.played_out && pages < 50) {
    // TER: the next page, from the menu and from the keyboard (F10) in turn.
    if (pages % 2) {
      zeti::zeti_command(window.core(), 20056);
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_F10, Qt::NoModifier);
      QApplication::sendEvent(window.centralWidget(), &press);
      QApplication::sendEvent(window.centralWidget(), &release);
    }
    ++pages;
    for (int i = 0; i < 100 && z.decoder->sub_count > 0; ++i) run_ticks(window, 1);
    to_page_end();
  }
  EXPECT_TRUE(window.core().shell.played_out) << "the recording plays to its end with TER";
  // One TER a page; after the tenth page the recording may end by itself.
  EXPECT_TRUE(pages == 9 || pages == 10) << pages;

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
  for (int command : {20001, 20002, 20007, 20008, 20009, 20024, 20058, 20077, 20086, 12210}) {
    int seen = 0;
    // Every dialog a command of this build opens: up from its template, then closed.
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

// The about box's icon control and every window show the program's icon from the
// resources: a picture with transparent corners, not the control's text "#5001".
TEST(ProgramSmoke, TheAboutBoxAndTheWindowsShowTheProgramIcon) {
  app();
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  std::string message;
  ASSERT_TRUE(window.start(demo_options(home.path()), {}, message)) << message;
  auto* host = static_cast<zeti_qt::QtDialogHost*>(window.core().dialogs);
  QImage shown;
  QStringList texts;
  QTimer::singleShot(50, [&] {
    for (zeti_qt::QtDialog* d : host->open_dialogs()) {
      EXPECT_EQ(d->template_number(), 101);
      for (QLabel* l : d->widget()->findChildren<QLabel*>()) {
        texts << l->text();
        if (!l->pixmap().isNull()) shown = l->pixmap().toImage();
      }
      d->widget()->reject();
    }
  });
  zeti::zeti_command(window.core(), 20001);  // "Über Zeti"
  for (const QString& t : texts) EXPECT_FALSE(t.startsWith('#')) << t.toStdString();
  ASSERT_FALSE(shown.isNull()) << "no picture in the about box";
  EXPECT_EQ(shown.size(), QSize(32, 32));
  int opaque = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) opaque += qAlpha(shown.pixel(x, y)) == 255;
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
  EXPECT_GT(opaque, 32 * 16);
  const QImage icon = QApplication::windowIcon().pixmap(32, 32).toImage();
  EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
            shown.convertToFormat(QImage::Format_ARGB32));
  window.close();
  app().processEvents();
}

// Key presses and releases as the window system delivers them to the page window.
void type_key(zeti_qt::MainWindow& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
              const QString& text = {}) {
  QWidget* target = w.centralWidget();
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

TEST(ProgramSmoke, ASessionWithTheKeyboardAgainstALoopbackCentre) {
  zeti_test::TempDir home;
  zeti_test::LoopbackCentre centre;
  const std::string ini = "[LAYER1]\r\nDRIVER=TCP\r\n\r\n[TCP]\r\nHOST=\"127.0.0.1\"\r\nPORT=" +
                          std::to_string(centre.port) +
                          "\r\n\r\n[MODEM]\r\nINIT1=\"ATZ\",CR\r\nDIALPREFIX=\"ATD\"\r\n"
                          "DIALSUFFIX=CR\r\nHANGUPDTR=TRUE\r\n\r\n";
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
  zeti::StartOptions o = demo_options(home.path());
  o.play.clear();
  zeti_qt::MainWindow window;
  std::string message;
  ASSERT_TRUE(window.start(o, {}, message)) << message;
  window.show();
  auto run_until = [&](auto done) {
    for (int i = 0; i < 2000; ++i) {
      centre.poll();
      zeti::zeti_tick(window.core());
      app().processEvents();
      if (done()) return true;
      QThread::msleep(5);
    }
    return false;
  };
  auto row0 = [&] {
    std::string t = zeti::read_text(*window.core().decoder, 0, 0, 40);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  };
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(window.core().session); }))
      << "the modem initialisation";
  type_key(window, Qt::Key_F2);
  ASSERT_TRUE(run_until([&] { return row0() == "Startseite"; })) << row0();
  type_key(window, Qt::Key_PageUp);  // INI
  type_key(window, Qt::Key_1, Qt::NoModifier, "1");
  type_key(window, Qt::Key_PageDown);  // TER
  ASSERT_TRUE(run_until([&] { return row0() == "Seite 1"; })) << row0();
  {  // Shift held over F2, as a keyboard sends it
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QKeyEvent unshift(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(window.centralWidget(), &shift);
    type_key(window, Qt::Key_F2, Qt::ShiftModifier);
    QApplication::sendEvent(window.centralWidget(), &unshift);
  }
  ASSERT_TRUE(run_until([&] { return centre.closed && !window.core().shell.online; }));
  window.close();
  app().processEvents();
}

TEST(ProgramSmoke, TheWindowComesBackWhereItWas) {
  zeti_test::TempDir home;
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), "[WINDOW]\r\nRECT=100,80,800,600\r\n"));
  {
    zeti_qt::MainWindow window;
    std::string message;
    ASSERT_TRUE(window.start(demo_options(home.path()), {}, message)) << message;
    window.show();
    app().processEvents();
    EXPECT_EQ(window.geometry().left(), 100);
    EXPECT_EQ(window.geometry().width(), 700);
    window.resize(720, 540);
    app().processEvents();
    window.close();
    app().processEvents();
  }
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("[WINDOW]\r\nRECT=100,80,820,620\r\n"), std::string::npos)
      << ini.substr(0, 60);
}

TEST(ProgramSmoke, ToolWindowsDockAroundThePage) {
  app();
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  std::string message;
  ASSERT_TRUE(window.start(demo_options(home.path()), {}, message)) << message;
  window.show();
  run_ticks(window, 5);
  using zeti::ToolWindowKind;
  zeti_qt::ToolWindow* status = window.tool(ToolWindowKind::StatusLine);
  ASSERT_TRUE(status && status->dialog());
  QWidget* line = status->dialog()->widget();
  QWidget* page = window.page_widget();
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->height(), 24);
  EXPECT_EQ(line->geometry().top(), page->geometry().bottom() + 1);  // docked below the page
  EXPECT_EQ(window.tool(ToolWindowKind::DialBoard)->dialog()->widget()->width(), 60);
  EXPECT_EQ(page->geometry().left(), 60);
  EXPECT_FALSE(status->dialog()->item_text(12201).empty());
  EXPECT_TRUE(status->dialog()->item_widget(12201)->isVisible());
  EXPECT_FALSE(status->dialog()->item_widget(12211)->isVisible());  // the date is off

  // Alt+S hides the status line; the page takes its band.
  const int page_height = page->height();
  zeti::zeti_command(window.core(), 20055);
  app().processEvents();
  EXPECT_FALSE(line->isVisible());
  EXPECT_EQ(page->height(), page_height + 24);
  window.close();
  app().processEvents();
}

// The core lays the page out for the page window's device pixels and the window
// shows its image one to one. Run once more with QT_SCALE_FACTOR=2 (a high-density
// screen): the default window then holds a page drawn with a larger cell, not the
// 12 x 10 one blown up.
TEST(ProgramSmoke, ThePageIsLaidOutAndShownInDevicePixels) {
  app();
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  std::string message;
  ASSERT_TRUE(window.start(demo_options(home.path()), {}, message)) << message;
  window.show();
  run_ticks(window, 40);
  QWidget* page = window.page_widget();
  const qreal ratio = page->devicePixelRatioF();
  const zeti::Zeti& z = window.core();
  EXPECT_EQ(z.renderer.geometry.client_width, qRound(page->width() * ratio));
  EXPECT_EQ(z.renderer.geometry.client_height, qRound(page->height() * ratio));
  if (ratio >= 2) {
    EXPECT_GE(z.renderer.fonts.font.height, 20);
  }

  const QImage expected = window.page_image();
  const QImage shown = page->grab().toImage().convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(shown.size(), expected.size());
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
  EXPECT_EQ(differing, 0);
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
