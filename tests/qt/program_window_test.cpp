// The main window as a user meets it: keys through the window system's shortcut
// machinery, the toolbar's buttons and their states, the tool windows' look and
// placement, the dialogs' keyboard handling and message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "main_window.h"
#include "qt_dialog.h"
#include "support/build_start_options.h"
#include "support/temp_dir.h"
#include "tool_window.h"

namespace {

using zeti::ToolWindowKind;

// The program on the demo recording, shown and through its first ticks.
struct Program {
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;

  explicit Program(const std::string& ini = {}) {
    if (!ini.empty()) {
      EXPECT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
    }
    zeti::StartOptions o = zeti_test::build_start_options(home.path());
    o.play = ZETI_BUILD_DIR "/demo/ZETI0001.LOG";
    o.step_pages = true;
    std::string message;
    EXPECT_TRUE(window.start(o, {}, message)) << message;
    window.show();
    ticks(5);
  }
  ~Program() {
    window.close();
    QApplication::processEvents();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      zeti::zeti_tick(window.core());
      QApplication::processEvents();
    }
  }
  zeti_qt::QtDialog& tool(ToolWindowKind kind) { return *window.tool(kind)->dialog(); }
  // Active, with the focus on the page and no modifier held: Qt keeps the modifiers
  // of the last synthetic press (an earlier test's Shift), a click of Shift clears
  // them and the mapping's Shift bit.
  void focus_page() {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    window.page_widget()->setFocus();
    QTest::keyClick(window.page_widget(), Qt::Key_Shift);
  }
};

TEST(ProgramWindow, AltXEndsTheProgramAndNoMenuTakesIt) {
  Program p;
  p.focus_page();
  QTest::keyClick(p.window.page_widget(), Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
  // The window goes once the line has hung up, on the window's own timer.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !p.window.isVisible(); }, 5000))
      << "Alt+X did not end the program";
  // Alt with a letter the mapping leaves alone still opens its menu ("&Anzeige").
  Program q;
  q.focus_page();
  QTest::keyClick(q.window.page_widget(), Qt::Key_A, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(static_cast<QMenu*>(popup)->title(), "&Anzeige");
  popup->close();
}

// The value fields of the status line: the sunken frame is their outermost pixels,
// with nothing of the field's light face left outside it.
TEST(ProgramWindow, StatusFieldsEndAtTheirFrame) {
  Program p;
  zeti_qt::QtDialog& line = p.tool(ToolWindowKind::StatusLine);
  for (int item : {12201, 12214, 12210, 12212, 12213}) {
    QWidget* field = line.item_widget(item);
    ASSERT_TRUE(field && field->isVisible()) << item;
    const QImage image = field->grab().toImage();
    const int w = image.width(), h = image.height();
    for (int x = 1; x < w; ++x)
      ASSERT_EQ(image.pixel(x, h - 1) & 0xFFFFFF, 0xFFFFFFu) << item << ": bottom row at " << x;
    for (int y = 1; y < h; ++y)
      ASSERT_EQ(image.pixel(w - 1, y) & 0xFFFFFF, 0xFFFFFFu) << item << ": right column at " << y;
  }
}

}  // namespace
