// The files a new home gets from the build, used through the shell: the guide read
// with F1 and the Hilfe menu, a modem chosen from MODEMS.DBF in "Modemparameter".
#include <gtest/gtest.h>

#include <string>

#include "app/zeti.h"
#include "platform/home_defaults.h"
#include "session/macro_tick.h"
#include "session/modem_dialog.h"
#include "support/build_start_options.h"
#include "support/recording_main_window.h"
#include "support/shell_keys.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "ui/help_dialog.h"

namespace {

using zeti_test::TestDialog;

// Members are destroyed in reverse order, so z goes before the window and dialogs it points to;
// keep it declared last.
struct HomeFiles : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  void SetUp() override {
    // The guide and the modem list are copied from the build before zeti_start, so the shell
    // starts on a home that already has them.
    ASSERT_TRUE(zeti::home_install_defaults(
        home.path(), "", "", {ZETI_BUILD_DIR "/ZETI.DOC", ZETI_BUILD_DIR "/MODEMS.DBF"}));
    z.window = &window;
    z.dialogs = &dialogs;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  }
  // gtest calls this even when an ASSERT in SetUp failed, so zeti_stop can also get a shell that
  // never started.
  void TearDown() override { zeti::zeti_stop(z); }
};

TEST_F(HomeFiles, F1AndTheMenuShowTheGuideOfTheHome) {
  const std::string guide = zeti_test::read_file(home.file("ZETI.DOC"));
  ASSERT_EQ(guide, zeti_test::read_file(ZETI_BUILD_DIR "/ZETI.DOC"));
  // A German guide in the Windows character set about what a newcomer needs.
  EXPECT_EQ(guide.rfind("Zeti - Benutzerhandbuch", 0), 0u);
  // 0xDC is the capital U umlaut in Windows-1252. Its literal is split because "be" are hex digits
  // and would be read as part of the escape.
  for (const char* topic : {"Erste Schritte", "TCP/IP", "Modem", "INI", "TER", "DCT",
                            "Die Taste * schickt also INI, die Taste # schickt TER",
                            "\xdc"
                            "ber Zeti",
                            "Werkzeugfenster", "Makros", "ZETI.INI", "MODEMS.DBF"})
    EXPECT_NE(guide.find(topic), std::string::npos) << topic;
  // In UTF-8 the German umlauts and the sharp s all begin with the byte 0xC3, so a single
  // unconverted one shows up here.
  EXPECT_EQ(guide.find("\xc3"), std::string::npos) << "no UTF-8 left in it";

  // Pass 0 presses F1, pass 1 sends the menu command. The flag starts false in each pass, so the
  // second cannot succeed on the first one's dialog.
  for (int way = 0; way < 2; ++way) {
    bool shown = false;
    // Set up before the key or command, because shown is checked right after it with no tick
    // between.
    dialogs.on_modal([&](TestDialog& d) {
      EXPECT_EQ(d.template_number(), zeti::kHelpDialog);
      EXPECT_EQ(d.item_text(zeti::kHelpText), guide);
      EXPECT_EQ(d.find(zeti::kHelpText)->sel_end, 0) << "the start, nothing highlighted";
      shown = true;
      d.click(zeti::kIdOk);
    });
    if (way == 0)
      zeti_test::press_key(z, 112);  // F1
    else
      zeti::zeti_command(z, 20085);
    EXPECT_TRUE(shown) << way;
  }
  EXPECT_TRUE(window.enabled[20085]);
}

TEST_F(HomeFiles, AModemChosenFromTheListIsStoredAndInitialisesTheLine) {
  // Gives a macro running since the start up to 200 ticks to end, so that the one seen running at
  // the end comes from the new modem.
  for (int i = 0; i < 200 && zeti::macro_running(z.session); ++i) zeti::zeti_tick(z);
  int chosen = -1;
  dialogs.on_modal([&](TestDialog& d) {
    ASSERT_EQ(d.template_number(), zeti::kModemDialog);
    for (int i = 0; i < d.list_count(zeti::kModemName); ++i)
      if (d.list_text(zeti::kModemName, i).rfind("ISDN-Terminaladapter (X.75", 0) == 0) chosen = i;
    ASSERT_GE(chosen, 0);
    d.select(zeti::kModemName, chosen);
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20045);
  // An ASSERT in the handler leaves only the handler. This one stops the test, also when no dialog
  // came up and chosen is still -1.
  ASSERT_GE(chosen, 0);
  EXPECT_STREQ(z.session.modem.name, "ISDN-Terminaladapter (X.75, 64000 bit/s)");
  EXPECT_STREQ(z.session.modem.init2, "\"ATB0\",CR");
  EXPECT_STREQ(z.session.modem.dialprefix, "\"ATD\"");
  EXPECT_TRUE(zeti::macro_running(z.session)) << "the line reopened runs the new initialisation";
  // Read while the shell still runs: the choice must be on disk before zeti_stop.
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("NAME=\"ISDN-Terminaladapter (X.75, 64000 bit/s)\""), std::string::npos)
      << ini;
  EXPECT_TRUE(window.enabled[20045]);
}

}  // namespace
