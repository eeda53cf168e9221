// The help window and the databases on screen: the guide of the home shown from its
// start, the window resized by the user with the text following; the modems of the
// home's list in the combo box of "Modemparameter", whose name can be typed; keys
// typed into the speed-dial list and the address book's entry field finding an entry;
// an entry of the speed-dial list changed in "Kurzwahl bearbeiten".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "db/dbf.h"
#include "main_window.h"
#include "platform/home_defaults.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "session/address_book.h"
#include "session/modem_dialog.h"
#include "session/speed_dial.h"
#include "support/build_start_options.h"
#include "support/temp_dir.h"
#include "ui/help_dialog.h"

namespace {

// Each test gets a fresh home and a real main window started on it. A test may add databases to
// the home after the start, as the dialogs that read them are opened later through with_dialog.
struct OnScreen : ::testing::Test {
  // Declared before the window so that it is destroyed after it: members go in reverse order, and
  // the directory must outlast the program using it.
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  void SetUp() override {
    // The files have to be in the home before the start below. A fatal failure here skips the test
    // body, but TearDown still runs.
    ASSERT_TRUE(zeti::home_install_defaults(
        home.path(), "", "", {ZETI_BUILD_DIR "/ZETI.DOC", ZETI_BUILD_DIR "/MODEMS.DBF"}));
    std::string message;
    ASSERT_TRUE(window.start(zeti_test::build_start_options(home.path()), {}, message)) << message;
    window.show();
    qApp->processEvents();
  }
  void TearDown() override {
    window.close();
    qApp->processEvents();
  }
  // Runs `command` and calls `look` once the dialog `number` is open; it then ends it.
  void with_dialog(int command, int number, std::function<void(zeti_qt::QtDialog&)> look) {
    // The cast is unchecked; it holds because the core belongs to a Qt main window, whose dialogs
    // come from this host.
    auto* host = static_cast<zeti_qt::QtDialogHost*>(window.core().dialogs);
    bool seen = false;
    QTimer timer;
    // The dialog runs inside zeti_command below, so a timer is the way to reach it while it is
    // open. The captured locals stay valid because the timer is destroyed before this function
    // returns.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      const auto open = host->open_dialogs();
      if (seen || open.empty() || open.back()->template_number() != number) return;
      // Set before the call, since `look` may process events itself, as the help test does after
      // resizing, and the timer would otherwise enter it a second time.
      seen = true;
      look(*open.back());
    });
    // Started before the command, which does not return until the dialog has ended. So `look` must
    // arrange the click that closes the dialog.
    timer.start(10);
    zeti::zeti_command(window.core(), command);
    EXPECT_TRUE(seen);
  }
};

TEST_F(OnScreen, TheHelpWindowShowsTheGuideAndGrowsWithTheWindow) {
  with_dialog(20085, zeti::kHelpDialog, [](zeti_qt::QtDialog& d) {
    auto* text = qobject_cast<QPlainTextEdit*>(d.item_widget(zeti::kHelpText));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().startsWith("Zeti - Benutzerhandbuch"));
    EXPECT_TRUE(text->toPlainText().contains(QString::fromUtf8("Die Menüs")));
    EXPECT_FALSE(text->textCursor().hasSelection());
    QWidget* w = d.widget();
    // The text is expected to gain most of the 200 by 120 pixels added; the limits of 150 and 80
    // leave room for the layout's rounding and margins.
    const QSize before = text->size();
    w->resize(w->width() + 200, w->height() + 120);
    // The new layout reaches the child widgets through events, so they are handled before anything
    // is measured.
    qApp->processEvents();
    EXPECT_GT(text->width(), before.width() + 150) << "the text follows the window";
    EXPECT_GT(text->height(), before.height() + 80);
    QWidget* ok = d.item_widget(zeti::kIdOk);
    // The gap between button and right edge must be under 30 pixels. With a window 600 wide and a
    // button of 80, x has to be above 490.
    EXPECT_GT(ok->x(), w->width() - ok->width() - 30) << "Ok! stays at the right edge";
    EXPECT_GT(ok->y(), w->height() - ok->height() - 40) << "and at the bottom";
    w->grab().save(QString::fromStdString(ZETI_BUILD_DIR "/help_window.png"));
    auto* button = qobject_cast<QAbstractButton*>(ok);
    // The click is queued, not made here, so that the dialog closes after this function has
    // returned and `d` is no longer in use. Naming the button as context drops the click if the
    // button is destroyed first.
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
}

TEST_F(OnScreen, TheModemListOfTheHomeIsOffered) {
  with_dialog(20045, zeti::kModemDialog, [](zeti_qt::QtDialog& d) {
    auto* combo = qobject_cast<QComboBox*>(d.item_widget(zeti::kModemName));
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->count(), 12);
    EXPECT_GE(combo->findText("ISDN-Terminaladapter (X.75, 64000 bit/s)"), 0);
    // A drop-down with an edit field, one line high while closed.
    ASSERT_TRUE(combo->isEditable());
    // Two text lines plus 8 pixels is the limit: with a font height of 15 that is 38, which a list
    // standing open would exceed.
    EXPECT_LT(combo->height(), 2 * combo->fontMetrics().height() + 8);
    // Selecting the text makes the typed name replace it instead of being added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Mein Modem");
    EXPECT_EQ(d.item_text(zeti::kModemName), "Mein Modem");
    // An editable combo box in Qt by default inserts the typed text as a new item on Return; here
    // the list must stay as it was read. findText gives -1 for a text it doesn't find.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_LT(combo->findText("Mein Modem"), 0) << "Return adds no entry";
    d.widget()->grab().save(QString::fromStdString(ZETI_BUILD_DIR "/modem_dialog.png"));
    auto* button = qobject_cast<QAbstractButton*>(d.item_widget(zeti::kIdCancel));
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
}

// A database of the engine in the home, one record per row of texts.
void make_database(const std::string& path, const std::vector<std::string>& fields,
                   const std::vector<std::vector<std::pair<unsigned, std::string>>>& rows) {
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_create(errors, path, 1, fields);
  // A fatal check leaves just this helper, not the calling test, which then goes on without a
  // complete database.
  ASSERT_TRUE(db) << errors.text;
  for (const auto& row : rows) {
    // The number is the field's position in `fields`, counted from 0: with NAME, BKZ, PAGE, the
    // pair {2, "333"} sets PAGE. The fields are filled first, then the append adds them as one
    // record.
    for (const auto& [field, text] : row) zeti::dbf_put_field(db, field, text);
    ASSERT_TRUE(zeti::dbf_append(db));
  }
  // Closed before the dialog opens the same file, and checked because a failed close could leave
  // the records incomplete.
  ASSERT_TRUE(zeti::dbf_close(db));
}

TEST_F(OnScreen, KeysTypedIntoTheSpeedDialListFindTheEntry) {
  // The records are out of order on purpose of the test: the list shows them by name as Aktuelles
  // 0, Bahnauskunft 1, Berlin 2, Wetter 3.
  make_database(home.file("KURZWAHL.DBF"), {"NAME,C,32", "BKZ,C,2", "PAGE,C,16"},
                {{{0, "Wetter"}, {2, "20000"}},
                 {{0, "Berlin"}, {2, "3030"}},
                 {{0, "Bahnauskunft"}, {2, "1188"}},
                 {{0, "Aktuelles"}, {2, "333"}}});
  with_dialog(20022, zeti::kSpeedDialRunDialog, [](zeti_qt::QtDialog& d) {
    auto* list = qobject_cast<QListWidget*>(d.item_widget(zeti::kSpeedDialList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    list->setFocus();
    // The keys add up to one search text regardless of case: "b" alone would stop at Bahnauskunft,
    // "be" goes on to Berlin in row 2.
    QTest::keyClicks(list, "be");
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialName), "Berlin");
    // Backspace shortens the search text to "b" and searches again, which leads back to the first
    // match, Bahnauskunft in row 1.
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialName), "Bahnauskunft");
    QTest::keyClick(list, Qt::Key_Down);  // the arrows stay the list's
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(d.item_text(zeti::kSpeedDialName), "Berlin");
    auto* button = qobject_cast<QAbstractButton*>(d.item_widget(zeti::kIdCancel));
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
}

TEST_F(OnScreen, TheSpeedDialListIsEditedInItsWindow) {
  make_database(home.file("KURZWAHL.DBF"), {"NAME,C,32", "BKZ,C,2", "PAGE,C,16"},
                {{{0, "Wetter"}, {1, "00"}, {2, "20000"}}, {{0, "Bahn"}, {1, "12"}, {2, "1188"}}});
  window.core().session.speed_dial.indexid = 0;
  with_dialog(20021, zeti::kSpeedDialEditDialog, [](zeti_qt::QtDialog& d) {
    auto* list = qobject_cast<QListWidget*>(d.item_widget(zeti::kSpeedDialEditList));
    auto* name = qobject_cast<QLineEdit*>(d.item_widget(zeti::kSpeedDialEditName));
    ASSERT_TRUE(list && name);
    ASSERT_EQ(list->count(), 2);
    // Wetter is the first record in the file but the second row in the list, as Bahn sorts before
    // it.
    list->setCurrentRow(1);
    EXPECT_EQ(name->text(), "Wetter");
    EXPECT_EQ(d.item_text(zeti::kSpeedDialEditPage), "20000");
    name->selectAll();
    QTest::keyClicks(name, "Abendwetter");
    // Clicked directly, unlike Ok!, because the dialog stays open and the result is checked at
    // once. Abendwetter now sorts before Bahn, so the entry moves from row 1 to row 0 and the
    // selection goes with it.
    qobject_cast<QAbstractButton*>(d.item_widget(zeti::kSpeedDialEditChange))->click();
    EXPECT_EQ(list->item(0)->text(), "Abendwetter") << "sorted anew";
    EXPECT_EQ(list->currentRow(), 0);
    d.widget()->grab().save(QString::fromStdString(ZETI_BUILD_DIR "/speed_dial_edit.png"));
    auto* button = qobject_cast<QAbstractButton*>(d.item_widget(zeti::kIdOk));
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
}

TEST_F(OnScreen, TheAddressBookCompletesTheTypedBeginning) {
  // The umlaut is stored as byte 0x81, its place in the DOS code page, and must appear in the
  // dialog as 0xfc, its Latin-1 value.
  make_database(home.file("ADRESSEN.DBF"), zeti::address_book_fields(),
                {{{0, "zs"}}, {{0, "mu"}, {2, "M\x81ller"}}, {{0, "ab"}}});
  window.core().session.addresses.indexid = 0;
  with_dialog(20003, zeti::kAddressDialog, [](zeti_qt::QtDialog& d) {
    auto* combo = qobject_cast<QComboBox*>(d.item_widget(zeti::kAddressEntries));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    combo->lineEdit()->selectAll();
    // The typed "m" matches one entry, "mu". The added "u" stays selected so that the next key
    // overwrites it, and the other fields already show that entry's record.
    QTest::keyClick(combo->lineEdit(), Qt::Key_M);
    EXPECT_EQ(combo->currentText(), "mu");
    EXPECT_EQ(combo->lineEdit()->selectedText(), "u") << "the completion highlighted";
    EXPECT_EQ(d.item_text(zeti::kAddressFieldItems[2]), "M\xfcller");
    auto* button = qobject_cast<QAbstractButton*>(d.item_widget(zeti::kIdCancel));
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
}

}  // namespace
