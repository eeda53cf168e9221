// The help window and the modem list on screen: the guide of the home shown from its
// start, the window resized by the user with the text following, and the modems of
// the home's list in the combo box of "Modemparameter".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>

#include "main_window.h"
#include "platform/home_defaults.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "session/modem_dialog.h"
#include "support/build_start_options.h"
#include "support/temp_dir.h"
#include "ui/help_dialog.h"

namespace {

struct OnScreen : ::testing::Test {
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  void SetUp() override {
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
    auto* host = static_cast<zeti_qt::QtDialogHost*>(window.core().dialogs);
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      const auto open = host->open_dialogs();
      if (seen || open.empty() || open.back()->template_number() != number) return;
      seen = true;
      look(*open.back());
    });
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
    const QSize before = text->size();
    w->resize(w->width() + 200, w->height() + 120);
    qApp->processEvents();
    EXPECT_GT(text->width(), before.width() + 150) << "the text follows the window";
    EXPECT_GT(text->height(), before.height() + 80);
    QWidget* ok = d.item_widget(zeti::kIdOk);
    EXPECT_GT(ok->x(), w->width() - ok->width() - 30) << "Ok! stays at the right edge";
    EXPECT_GT(ok->y(), w->height() - ok->height() - 40) << "and at the bottom";
    w->grab().save(QString::fromStdString(ZETI_BUILD_DIR "/help_window.png"));
    auto* button = qobject_cast<QAbstractButton*>(ok);
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
}

TEST_F(OnScreen, TheModemListOfTheHomeIsOffered) {
  with_dialog(20045, zeti::kModemDialog, [](zeti_qt::QtDialog& d) {
    auto* combo = qobject_cast<QComboBox*>(d.item_widget(zeti::kModemName));
    ASSERT_NE(combo, nullptr);
    EXPECT_GE(combo->count(), 12);
    EXPECT_GE(combo->findText("ISDN-Terminaladapter (X.75, 64000 bit/s)"), 0);
    auto* button = qobject_cast<QAbstractButton*>(d.item_widget(zeti::kIdCancel));
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
}

}  // namespace
