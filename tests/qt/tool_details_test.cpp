// The tool windows' details dialogs on screen: check boxes clicked in the status
// line's and the dial board's details, "Ok!", and the tool windows show the change at
// once and the settings file has it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <utility>
#include <vector>

#include "main_window.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "support/build_start_options.h"
#include "support/temp_dir.h"
#include "tool_window.h"

namespace {

TEST(ToolDetails, CheckBoxesConfirmedWithOkShowAtOnce) {
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;
  std::string message;
  ASSERT_TRUE(window.start(zeti_test::build_start_options(home.path()), {}, message)) << message;
  window.show();
  zeti::Zeti& z = window.core();
  for (int i = 0; i < 5; ++i) {
    zeti::zeti_tick(z);
    qApp->processEvents();
  }
  // What the user clicks, by dialog: the status line's details (the date on), the dial
  // board's (the number block off), then "Ok!" of the layout dialog.
  const std::vector<std::pair<int, int>> clicks = {
      {117, 11712}, {119, 11912},       {119, zeti::kIdOk}, {117, 11706},
      {118, 11801}, {118, zeti::kIdOk}, {117, zeti::kIdOk}};
  size_t next = 0;
  auto* host = static_cast<zeti_qt::QtDialogHost*>(z.dialogs);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const auto open = host->open_dialogs();
    if (next >= clicks.size() || open.empty() ||
        open.back()->template_number() != clicks[next].first)
      return;
    auto* button = qobject_cast<QAbstractButton*>(open.back()->item_widget(clicks[next].second));
    ASSERT_NE(button, nullptr) << clicks[next].first << "/" << clicks[next].second;
    ++next;
    // Clicked from the event loop: a click that opens a dialog runs it modally.
    QTimer::singleShot(0, button, [button] { button->click(); });
  });
  timer.start(10);
  zeti::zeti_command(z, 20024);
  qApp->processEvents();
  EXPECT_EQ(next, clicks.size());
  EXPECT_EQ(z.tools.settings.status.fields[11].shown, 1);
  EXPECT_TRUE(
      window.tool(zeti::ToolWindowKind::StatusLine)->dialog()->item_widget(12211)->isVisible())
      << "the date field";
  EXPECT_EQ(z.tools.settings.dial.numblock, 0);
  EXPECT_FALSE(
      window.tool(zeti::ToolWindowKind::DialBoard)->dialog()->item_widget(11208)->isVisible())
      << "the key 7 of the number block";
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("DATE=1\r\n"), std::string::npos);
  EXPECT_NE(ini.find("NUMBLOCK=FALSE\r\n"), std::string::npos);
  window.close();
  qApp->processEvents();
}

}  // namespace
