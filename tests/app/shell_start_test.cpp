// Start-up as the shell does it: the settings read before the page and the line are
// set up, the modem initialised, the initial menu states; then the online and offline
// transitions of a played recording with their menu states and the DCD lamp.
#include <gtest/gtest.h>

#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "support/build_start_options.h"
#include "support/recording_main_window.h"
#include "support/temp_dir.h"

namespace {

TEST(ShellStart, SettingsFirstThenLineThenMenuAndTheTransitionsOfARecording) {
  zeti_test::TempDir home;
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"),
                                    "[DECODER]\r\nOPTIMIZE=0\r\n\r\n[LAYER1]\r\nDRIVER=NONE\r\n"));
  zeti_test::RecordingMainWindow window;
  zeti::Zeti z;
  z.window = &window;
  zeti::StartOptions o = zeti_test::build_start_options(home.path());
  o.play = ZETI_BUILD_DIR "/demo/ZETI0001.LOG";
  ASSERT_TRUE(zeti::zeti_start(z, o)) << z.message;

  EXPECT_EQ(z.decoder->options.optimize, 0) << "the settings were read first";
  EXPECT_FALSE(window.checked[20046]) << "the optimisation item follows the setting";
  ASSERT_FALSE(window.messages.empty());
  EXPECT_EQ(window.messages.front(), "Modem Init");
  EXPECT_TRUE(window.checked[20004]) << "attribute display on";
  EXPECT_FALSE(window.enabled[20033]) << "Login greyed";
  EXPECT_TRUE(z.decoder->started);

  // The recording counts as an online line while it lasts.
  for (int i = 0; i < 5 && !z.shell.online; ++i) zeti::zeti_tick(z);
  ASSERT_TRUE(z.shell.online);
  EXPECT_EQ(window.messages.back(), "ONLINE");
  EXPECT_FALSE(window.enabled[20013]) << "no dial while online";
  EXPECT_TRUE(window.enabled[20016]);
  EXPECT_TRUE(window.lamps[12205]) << "the DCD lamp";
  for (int i = 0; i < 20000 && !z.shell.played_out; ++i) zeti::zeti_tick(z);
  ASSERT_TRUE(z.shell.played_out);
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  EXPECT_TRUE(window.enabled[20013]);
  EXPECT_FALSE(window.enabled[20016]);
  EXPECT_FALSE(window.lamps[12205]);

  // A played recording never ends up as the line of the settings file.
  ASSERT_TRUE(zeti::zeti_stop(z));
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("DRIVER=NONE"), std::string::npos);
  EXPECT_NE(ini.find("OPTIMIZE=0"), std::string::npos);
}

TEST(ShellStart, ATerminalModeRequestIsAppliedAtTheEndOfTheSameTick) {
  zeti_test::TempDir home;
  // CEPT asks for VT100 (ESC % D ~ B @); the bytes after it are VT100 text.
  ASSERT_TRUE(zeti_test::write_file(home.file("switch.log"),
                                    "\x0c"
                                    "CEPT\x1b%D~B@"
                                    "\x1b[2;1H"
                                    "VT100"));
  zeti_test::RecordingMainWindow window;
  zeti::Zeti z;
  z.window = &window;
  zeti::StartOptions o = zeti_test::build_start_options(home.path());
  o.play = home.file("switch.log");
  ASSERT_TRUE(zeti::zeti_start(z, o)) << z.message;
  int ticks = 0;
  while (z.decoder->requested_mode == zeti::TerminalMode::Cept && ticks < 100) {
    zeti::zeti_tick(z);
    ++ticks;
    if (z.decoder->requested_mode != z.decoder->terminal_mode) FAIL() << "not switched in the tick";
  }
  EXPECT_EQ(z.decoder->terminal_mode, zeti::TerminalMode::Vt100);
  EXPECT_EQ(window.texts[20044], "&Terminal CEPT-1\tAlt+T");
  for (int i = 0; i < 20; ++i) zeti::zeti_tick(z);
  EXPECT_EQ(z.decoder->page.format.last_column, 79);
  std::string row1 = zeti::read_text(*z.decoder, 0, 1, 5);
  EXPECT_EQ(row1, "VT100");
  zeti::zeti_stop(z);
}

}  // namespace
