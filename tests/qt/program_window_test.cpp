// The main window as a user meets it: keys through the window system's shortcut
// machinery, the toolbar's buttons and their states, the tool windows' look and
// placement, the dialogs' keyboard handling and message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "decoder/page_ops.h"
#include "main_window.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/loopback_centre.h"
#include "support/temp_dir.h"
#include "tool_window.h"
#include "ui/dialog_helpers.h"

namespace {

using zeti::ToolWindowKind;

// The program on the demo recording, shown and through its first ticks.
struct Program {
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;

  explicit Program(const std::string& ini = {}, bool demo = true) {
    if (!ini.empty()) {
      EXPECT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
    }
    zeti::StartOptions o = zeti_test::build_start_options(home.path());
    if (demo) {
      o.play = ZETI_BUILD_DIR "/demo/ZETI0001.LOG";
      o.step_pages = true;
    }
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
  // As a display delivers it: to the top-level window first, then to its focus widget.
  Program r;
  r.focus_page();
  QTest::keyClick(r.window.windowHandle(), Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !r.window.isVisible(); }, 5000))
      << "a key through the window never reached the mapping";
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

// The toolbar's buttons follow their menu items: enabled where the feature is built,
// the 1:1 button while the window is maximised; each names what a click does;
// the 40/80 button shows the page's format and switches it.
TEST(ProgramWindow, ToolbarButtonsTakeTheirMenuItemsState) {
  Program p;
  zeti_qt::QtDialog& bar = p.tool(ToolWindowKind::Toolbar);
  for (int command :
       {20004, 20010, 20014, 20020, 20056, 20060, 20059, 20058, 20027, 20049, 20054, 20078, 20076})
    EXPECT_TRUE(bar.enabled(command)) << command;
  for (const zeti::ToolbarButton& b : p.window.core().tools.settings.toolbar.buttons)
    EXPECT_FALSE(bar.item_widget(b.command)->toolTip().isEmpty()) << b.command;
  EXPECT_EQ(bar.item_widget(20004)->toolTip(), "Attribute aus");
  auto click = [&](int command) {
    static_cast<QAbstractButton*>(bar.item_widget(command))->click();
    QApplication::processEvents();
  };
  click(20004);
  EXPECT_EQ(p.window.core().decoder->options.attributes, 1) << "the attribute display is off";
  EXPECT_EQ(bar.item_widget(20004)->toolTip(), "Attribute an");
  click(20004);
  EXPECT_EQ(p.window.core().decoder->options.attributes, 0);

  p.window.showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(p.window.isMaximized());
  EXPECT_FALSE(bar.enabled(20059)) << "1:1 has no room while maximised";
  p.window.showNormal();
  QApplication::processEvents();
  EXPECT_TRUE(bar.enabled(20059));

  EXPECT_EQ(zeti::get_check(bar, 20060), 0) << "40 columns";
  EXPECT_EQ(bar.item_widget(20060)->toolTip(), "Format 80 ZZ");
  auto columns = [&] { return p.window.core().decoder->page.format.last_column + 1; };
  click(20060);
  EXPECT_EQ(columns(), 80);
  EXPECT_EQ(zeti::get_check(bar, 20060), 1);
  EXPECT_EQ(bar.item_widget(20060)->toolTip(), "Format 40 ZZ");
  click(20060);
  EXPECT_EQ(columns(), 40) << "the button switches back";
  EXPECT_EQ(zeti::get_check(bar, 20060), 0);
}

// Closes whatever modal window a failed check left open, so the test goes on.
auto closing_the_modal_window() {
  return qScopeGuard([] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
}

// Floating tool windows open on the screen with room for their title bar, large
// enough for all their buttons and for the status line's whole message.
TEST(ProgramWindow, FloatingToolWindowsShowAllTheyHold) {
  Program p(
      "[TOOLBAR]\r\nPOSITION=ANY\r\nVISIBLE=TRUE\r\n\r\n[STATUSLINE]\r\nPOSITION=ANY\r\nVISIBLE="
      "TRUE\r\n\r\n");
  const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  for (ToolWindowKind kind : {ToolWindowKind::Toolbar, ToolWindowKind::StatusLine}) {
    ASSERT_TRUE(p.window.tool(kind)->floating());
    QWidget* w = p.tool(kind).widget();
    ASSERT_TRUE(w->isVisible());
    const QRect area = w->screen()->availableGeometry();
    EXPECT_GE(w->geometry().top(), area.top() + title) << "no room for the title bar";
    EXPECT_TRUE(area.contains(w->geometry())) << "off the screen";
  }
  zeti_qt::QtDialog& bar = p.tool(ToolWindowKind::Toolbar);
  int shown = 0;
  for (const zeti::ToolbarButton& b : p.window.core().tools.settings.toolbar.buttons) {
    QWidget* button = bar.item_widget(b.command);
    shown += button->isVisible();
    EXPECT_TRUE(bar.widget()->rect().contains(button->geometry())) << b.command << " cut off";
  }
  EXPECT_EQ(shown, 15);
  zeti_qt::QtDialog& line = p.tool(ToolWindowKind::StatusLine);
  QWidget* message = line.item_widget(12201);
  for (const char* text : {"Modem Init", "Zeti V1.99 goes Windows"})
    EXPECT_GE(message->width(), message->fontMetrics().horizontalAdvance(text) + 4) << text;
}

// The dialog open now (modal ones run inside the command that opened them).
zeti_qt::QtDialog* open_dialog(zeti_qt::MainWindow& w) {
  auto* host = static_cast<zeti_qt::QtDialogHost*>(w.core().dialogs);
  const auto open = host->open_dialogs();
  return open.empty() ? nullptr : open.back();
}

// Runs `command`, whose modal dialog `number` `check` works while it is up and
// active; the dialog is closed afterwards.
void in_dialog(Program& p, int command, int number,
               const std::function<void(zeti_qt::QtDialog&)>& check) {
  bool ran = false;
  QTimer::singleShot(50, [&] {
    ran = true;
    const auto guard = closing_the_modal_window();
    zeti_qt::QtDialog* d = open_dialog(p.window);
    ASSERT_TRUE(d && d->template_number() == number);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d->widget()));
    check(*d);
  });
  zeti::zeti_command(p.window.core(), command);
  EXPECT_TRUE(ran);
}

// In the layout dialog each group of radio buttons is one tab stop, entered at its
// choice, and the arrow keys move the choice within the group.
TEST(ProgramWindow, RadioGroupsAreOneTabStopAndArrowsMoveTheChoice) {
  Program p;
  in_dialog(p, 20024, 117, [](zeti_qt::QtDialog& dlg) {
    zeti_qt::QtDialog* d = &dlg;
    // The toolbar sits at the top: "oben" (11714) of the group "Werkzeuge".
    ASSERT_EQ(d->check_state(11714), 1);
    d->focus(11718);  // its Details button
    QTest::keyClick(d->widget()->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d->focused_item(), 11714) << "the group is entered at its choice";
    QTest::keyClick(d->widget()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d->focused_item(), 11718) << "Tab leaves the group at once";
    QTest::keyClick(d->widget()->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(d->widget()->focusWidget(), Qt::Key_Down);
    EXPECT_EQ(d->focused_item(), 11715);
    EXPECT_EQ(d->check_state(11715), 1) << "the choice moved with the focus";
    EXPECT_EQ(d->check_state(11714), 0);
    EXPECT_EQ(d->check_state(11707), 0) << "the other groups keep theirs";
    EXPECT_EQ(d->check_state(11709), 1) << "the status line stays at the bottom";
  });
}

// A drop-down combo box takes one line closed, as the device field of the serial
// dialog; an entry added to its list selects nothing and leaves the field's text.
TEST(ProgramWindow, TheSerialDialogsDeviceFieldIsOneLineAndKeepsItsText) {
  Program p;
  std::strcpy(p.window.core().transport.settings.serial.device, "/dev/pts/9");
  bool ran = false;
  QTimer::singleShot(50, [&] {
    ran = true;
    const auto guard = closing_the_modal_window();
    zeti_qt::QtDialog* d = open_dialog(p.window);
    ASSERT_TRUE(d && d->template_number() == 108);
    QWidget* field = d->item_widget(10825);
    EXPECT_LT(field->height(), 2 * field->fontMetrics().height()) << "closed: one line";
    EXPECT_EQ(d->item_text(10825), "/dev/pts/9");
    d->set_item_text_raw(10825, "");
    d->list_add(10825, "/dev/ttyUSB7");
    EXPECT_EQ(d->item_text(10825), "");
    EXPECT_EQ(d->list_selection(10825), -1);
  });
  zeti::zeti_command(p.window.core(), 20009);
  EXPECT_TRUE(ran);
}

// Message boxes, validation messages among them, are the toolkit's dialogs with its
// "Ok!" and answer with the button pressed.
TEST(ProgramWindow, MessageBoxesHaveTheToolkitsLook) {
  Program p;
  zeti::DialogHost& host = *p.window.core().dialogs;
  for (auto [buttons, press, texts] :
       {std::tuple{zeti::MessageBoxButtons::Ok, zeti::kIdOk, QStringList{"Ok!"}},
        std::tuple{zeti::MessageBoxButtons::YesNo, zeti::kIdNo, QStringList{"Ja", "Nein"}}}) {
    bool ran = false;
    QTimer::singleShot(50, [&, press = press, texts = texts] {
      ran = true;
      const auto guard = closing_the_modal_window();
      zeti_qt::QtDialog* d = open_dialog(p.window);
      ASSERT_NE(d, nullptr) << "not a dialog of the toolkit";
      EXPECT_EQ(d->caption(), "Best\xE4tigen");
      QStringList shown;
      for (QPushButton* b : d->widget()->findChildren<QPushButton*>()) shown << b->text();
      EXPECT_EQ(shown, texts);
      EXPECT_EQ(d->widget()->palette().color(QPalette::Window), QColor(192, 192, 192));
      d->send_command(press, zeti::kNotifyClicked);
    });
    EXPECT_EQ(host.message_box("Softwarekennung hat keine 12 Stellen!", "Best\xE4tigen",
                               {buttons, zeti::MessageBoxIcon::Warning, 0}),
              press);
    EXPECT_TRUE(ran);
  }
}

// A US keyboard against a centre: printable keys send the character the layout
// typed, as the German key for it would; keys without a character keep the table's
// meaning (F2 dials, Page Up is INI).
TEST(ProgramWindow, PrintableKeysOfAUsLayoutSendTheirCharacters) {
  zeti_test::LoopbackCentre centre;
  Program p(
      "[LAYER1]\r\nDRIVER=TCP\r\n\r\n[TCP]\r\nHOST=\"127.0.0.1\"\r\nPORT=" +
          std::to_string(centre.port) +
          "\r\n\r\n[MODEM]\r\nINIT1=\"ATZ\",CR\r\nDIALPREFIX=\"ATD\"\r\nDIALSUFFIX=CR\r\n\r\n",
      false);
  auto run_until = [&](auto done) {
    for (int i = 0; i < 2000; ++i) {
      centre.poll();
      p.ticks(1);
      if (done()) return true;
      QThread::msleep(5);
    }
    return false;
  };
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(p.window.core().session); }));
  p.focus_page();
  // What one key sends, as the window system delivers it (X11 key code, text).
  auto press = [&](int key, Qt::KeyboardModifiers mods, quint32 scan, const QString& text) {
    QWidget* page = p.window.page_widget();
    if (mods & Qt::ShiftModifier) {
      QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0, 0);
      QApplication::sendEvent(page, &shift);
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, scan, 0, 0, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, scan, 0, 0, text);
    QApplication::sendEvent(page, &press);
    QApplication::sendEvent(page, &release);
    if (mods & Qt::ShiftModifier) {
      QKeyEvent unshift(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 50, 0, 0);
      QApplication::sendEvent(page, &unshift);
    }
  };
  auto sent_by = [&](int key, Qt::KeyboardModifiers mods, quint32 scan, const QString& text) {
    const size_t before = centre.received.size();
    press(key, mods, scan, text);
    run_until([&] { return centre.received.size() > before; });
    return centre.received.substr(before);
  };
  press(Qt::Key_F2, Qt::NoModifier, 68, {});
  ASSERT_TRUE(run_until(
      [&] { return zeti::read_text(*p.window.core().decoder, 0, 0, 10) == "Startseite"; }));
  EXPECT_EQ(sent_by(Qt::Key_PageUp, Qt::NoModifier, 112, {}), "\x13") << "INI";
  EXPECT_EQ(sent_by(Qt::Key_Semicolon, Qt::NoModifier, 47, ";"), ";");
  EXPECT_EQ(sent_by(Qt::Key_ParenLeft, Qt::ShiftModifier, 18, "("), "(");
  // A dead key sends its character; the key after it is itself, not the composition.
  EXPECT_EQ(sent_by(Qt::Key_Dead_Circumflex, Qt::NoModifier, 49, {}), "^");
  EXPECT_EQ(sent_by(Qt::Key_Space, Qt::NoModifier, 65, "^"), " ");
  // '#' and '*' as the German keys that carry them.
  EXPECT_EQ(sent_by(Qt::Key_NumberSign, Qt::ShiftModifier, 12, "#"),
            sent_by(Qt::Key_NumberSign, Qt::NoModifier, 51, "#"));
  EXPECT_EQ(sent_by(Qt::Key_Asterisk, Qt::ShiftModifier, 17, "*"),
            sent_by(Qt::Key_Asterisk, Qt::ShiftModifier, 35, "*"));
}

// The calendar by keys: the selected day has the focus, the arrows move it over the
// grid, Space takes the day, Alt+H comes back to today.
TEST(ProgramWindow, TheCalendarWorksByKeys) {
  Program p;
  in_dialog(p, 20007, 105, [](zeti_qt::QtDialog& dlg) {
    zeti_qt::QtDialog* d = &dlg;
    const int today = d->focused_item();
    ASSERT_GE(today, 10501);
    ASSERT_LE(today, 10542);
    const std::string description = d->item_text(10544);
    QTest::keyClick(d->widget()->focusWidget(), today < 10542 ? Qt::Key_Right : Qt::Key_Left);
    const int next = d->focused_item();
    EXPECT_EQ(next, today < 10542 ? today + 1 : today - 1);
    QTest::keyClick(d->widget()->focusWidget(), Qt::Key_Space);
    EXPECT_NE(d->item_text(10544), description) << "the day next to today selected";
    // The mnemonic clicks "&Heute" the way a button shows it, pressed for a moment.
    QTest::keyClick(d->widget()->focusWidget(), Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->item_text(10544) == description; }, 1000));
    EXPECT_EQ(d->focused_item(), today);
  });
}

// The tariff manager: a time typed into a "von" field is shown in its normal form
// once the focus leaves it, and "Abbruch" leaves the tariffs as they were.
TEST(ProgramWindow, TheTariffManagerShowsATypedTimeInItsNormalForm) {
  Program p;
  in_dialog(p, 20077, 133, [](zeti_qt::QtDialog& d) {
    auto* from = qobject_cast<QLineEdit*>(d.item_widget(13305));
    ASSERT_NE(from, nullptr);
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, "0930");
    EXPECT_EQ(d.item_text(13305), "0930");
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_EQ(d.item_text(13305), "09:30:00");
    d.send_command(zeti::kIdCancel, zeti::kNotifyClicked);
  });
  EXPECT_EQ(p.window.core().costs.table[0].rows[0].from.hour, 8);
}

}  // namespace

namespace {

// A centre's bytes are decoded when they arrive, not at the next tick: the window
// watches the line's descriptor once the call is up.
TEST(ProgramWindow, BytesFromTheCentreAreShownBeforeTheNextTick) {
  zeti_test::LoopbackCentre centre;
  Program p(
      "[LAYER1]\r\nDRIVER=TCP\r\n\r\n[TCP]\r\nHOST=\"127.0.0.1\"\r\nPORT=" +
          std::to_string(centre.port) +
          "\r\n\r\n[MODEM]\r\nINIT1=\"ATZ\",CR\r\nDIALPREFIX=\"ATD\"\r\nDIALSUFFIX=CR\r\n\r\n",
      false);
  zeti::Zeti& z = p.window.core();
  auto row0 = [&] { return zeti::read_text(*z.decoder, 0, 0, 9); };
  auto run_until = [&](auto done) {
    for (int i = 0; i < 2000; ++i) {
      centre.poll();
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      if (done()) return true;
      QThread::msleep(2);
    }
    return false;
  };
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  zeti::zeti_command(z, 20013);  // dial
  ASSERT_TRUE(run_until([&] { return z.shell.online && row0() == "Startseit"; }));
  // Just after a tick, the next is 42 ms away.
  const uint32_t before = z.shell.ticks;
  ASSERT_TRUE(run_until([&] { return z.shell.ticks != before; }));
  const uint32_t tick = z.shell.ticks;
  centre.send_page("Sofort da");
  QElapsedTimer clock;
  clock.start();
  while (row0() != "Sofort da" && z.shell.ticks == tick && clock.elapsed() < 1000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  EXPECT_EQ(row0(), "Sofort da");
  EXPECT_EQ(z.shell.ticks, tick) << "shown by the descriptor's wake-up, " << clock.elapsed()
                                 << " ms after sending";
}

// Cells dragged over with the mouse are copied by Ctrl+Shift+C as text and picture.
TEST(ProgramWindow, ADraggedSelectionIsCopiedByCtrlShiftC) {
  Program p;
  p.ticks(40);
  p.focus_page();
  const zeti::DisplayGeometry& g = p.window.core().renderer.geometry;
  const int w = g.page_width / 40, h = g.page_height / 24;
  const qreal ratio = p.window.page_widget()->devicePixelRatioF();
  auto point = [&](int column, int row) {
    return QPoint(static_cast<int>((g.left + column * w + w / 2) / ratio),
                  static_cast<int>((g.top + row * h + h / 2) / ratio));
  };
  QWidget* page = p.window.page_widget();
  QTest::mousePress(page, Qt::LeftButton, {}, point(0, 0));
  QMouseEvent move(QEvent::MouseMove, point(9, 1), page->mapToGlobal(point(9, 1)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(page, &move);
  QTest::mouseRelease(page, Qt::LeftButton, {}, point(9, 1));
  zeti::PixelRect r;
  ASSERT_TRUE(zeti::keep_selection_rect(p.window.core(), r));
  EXPECT_EQ(r.width(), 10 * w);
  EXPECT_EQ(r.height(), 2 * h);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(text, zeti::keep_copy_text(p.window.core()));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  const QImage image = QGuiApplication::clipboard()->image();
  EXPECT_EQ(image.width(), 10 * w);
  EXPECT_EQ(image.height(), 2 * h);
  // A click without a move takes the selection away.
  QTest::mouseClick(page, Qt::LeftButton, {}, point(3, 3));
  EXPECT_FALSE(zeti::keep_selection_rect(p.window.core(), r));
}

}  // namespace
