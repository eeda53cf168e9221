// The shell as a newcomer meets it: a new home set up for TCP/IP with the program's
// welcome page, a driver that cannot open named at once, the menu items that work,
// settings confirmed in a dialog written at once (in the demo too), the tool
// windows' details shown and kept at once, and * and # as INI and TER.
#include <gtest/gtest.h>

#include <string>

#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/recording_main_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "ui/keymap_dialog.h"

namespace {

using zeti_test::TestDialog;

// Reads 40 cells of page row r from column 0, so string index and column agree: substr(1, 4) is
// columns 1 to 4, and substr(36) the last four cells.
std::string row(const zeti::Zeti& z, int r) {
  return zeti::read_text(*z.decoder, 0, r, 40);
}

// Each test has its own home directory and shell. The window and the dialog host are declared
// before z, which holds pointers to them, so they are destroyed after it.
struct ShellUser : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  // Set only after a successful start, so that TearDown does not stop a shell that never ran. A
  // test that stops z itself must clear it again.
  bool started = false;

  // A test that needs its own ZETI.INI writes it before this call, since the settings are read
  // during the start. The ASSERT leaves only this helper: after a failed start the test body still
  // goes on.
  void start(const std::string& play = "") {
    z.window = &window;
    z.dialogs = &dialogs;
    zeti::StartOptions o = zeti_test::build_start_options(home.path());
    o.play = play;
    ASSERT_TRUE(zeti::zeti_start(z, o)) << z.message;
    started = true;
  }
  void TearDown() override {
    if (started) zeti::zeti_stop(z);
  }
  // Reads the disk anew at each call, so a check made before zeti_stop proves that the value was
  // written while the shell was running.
  std::string ini() const { return zeti_test::read_file(home.file("ZETI.INI")); }
};

// No ZETI.INI is written here, so the values checked first are those the shell picks for an empty
// home. The text rows are then read from the decoder's page, before and after the modem
// initialisation has run.
TEST_F(ShellUser, ANewHomeGetsTheTcpDriverAndTheWelcomePage) {
  start();
  const zeti::TransportSettings& t = z.transport.settings;
  EXPECT_EQ(t.line.driver, zeti::kDriverTcp);
  EXPECT_STREQ(t.tcp.host, "localhost");
  EXPECT_EQ(t.tcp.port, 20000);
  EXPECT_STREQ(z.session.modem.dialprefix, "\"ATD\"") << "the TCP/IP driver's modem dialogue";
  EXPECT_TRUE(window.checked[20086]);

  EXPECT_EQ(row(z, 0).substr(1, 4), "Zeti") << "the title in place: the page did not scroll";
  EXPECT_NE(row(z, 3).find("Willkommen bei Zeti!"), std::string::npos) << row(z, 3);
  EXPECT_NE(row(z, 8).find("Einstellungen"), std::string::npos) << row(z, 8);
  EXPECT_NE(row(z, 8).find("TCP/IP Verbindung"), std::string::npos) << row(z, 8);
  EXPECT_NE(row(z, 10).find("localhost:20000"), std::string::npos) << row(z, 10);
  EXPECT_NE(row(z, 12).find("F2"), std::string::npos) << row(z, 12);
  EXPECT_NE(row(z, 15).find("INI (*)"), std::string::npos) << row(z, 15);
  EXPECT_NE(row(z, 16).find("TER (#)"), std::string::npos) << row(z, 16);
  EXPECT_NE(row(z, 18).find("F1"), std::string::npos) << row(z, 18);
  EXPECT_EQ(row(z, 23).substr(36), "Zeti") << "the footer reaches the last cell";

  // The modem's answers land in the free rows; the instructions stay.
  for (int i = 0; i < 200 && zeti::macro_running(z.session); ++i) zeti::zeti_tick(z);
  // The loop gives up after 200 ticks, so a script that never ends fails here instead of hanging
  // the test.
  EXPECT_FALSE(zeti::macro_running(z.session));
  EXPECT_NE(row(z, 21).find("OK"), std::string::npos) << row(z, 21);
  EXPECT_NE(row(z, 8).find("TCP/IP Verbindung"), std::string::npos) << row(z, 8);
  EXPECT_EQ(row(z, 0).substr(1, 4), "Zeti");
}

// The counterpart of the new home: the file names COMM, so neither the TCP driver nor its "ATD"
// prefix may be put in its place.
TEST_F(ShellUser, AnExistingSettingsFileKeepsItsDriver) {
  ASSERT_TRUE(zeti_test::write_file(
      home.file("ZETI.INI"),
      "[LAYER1]\r\nDRIVER=COMM\r\n\r\n[COMM]\r\nDEVICE=\"" + home.file("ttyNONE") + "\"\r\n"));
  start();
  EXPECT_EQ(z.transport.settings.line.driver, zeti::kDriverComm);
  EXPECT_STREQ(z.session.modem.dialprefix, "");
}

TEST_F(ShellUser, ADriverThatCannotOpenIsNamedAtOnceWhenDialling) {
  // A name inside the fresh temporary directory, where nothing creates it, so opening the device
  // must fail on any machine.
  const std::string device = home.file("ttyNONE");
  ASSERT_TRUE(zeti_test::write_file(
      home.file("ZETI.INI"),
      "[LAYER1]\r\nDRIVER=COMM\r\n\r\n[COMM]\r\nDEVICE=\"" + device + "\"\r\n"));
  start();
  EXPECT_TRUE(window.enabled[20013]) << "Anwahl is enabled at start";
  // The literal is split after \xf6 because a hex escape takes in every hex digit that follows,
  // and the "ff" of "ffnet" would become part of it. After \xe4 and \xfc comes a t, which ends the
  // escape by itself.
  const std::string reason =
      "Der Leitungstreiber COMM kann nicht ge\xf6"
      "ffnet werden: Ger\xe4t nicht unterst\xfctzt! " +
      device + " gibt es nicht.";
  EXPECT_EQ(window.messages.back(), reason) << "the status line names it at start";
  zeti::zeti_command(z, 20013);
  // Fatal, because boxes[0] is read next.
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text,
            "Der Leitungstreiber COMM kann nicht ge\xf6"
            "ffnet werden: Ger\xe4t nicht unterst\xfctzt! " +
                device + " gibt es nicht.");
  EXPECT_EQ(dialogs.boxes[0].caption, "Anwahl");
  EXPECT_FALSE(z.shell.dialling);
  EXPECT_FALSE(zeti::macro_running(z.session)) << "no connect script waits for its time-out";
  EXPECT_TRUE(window.enabled[20013]);
}

TEST_F(ShellUser, TheAccessDataOpenFromTheMenuAndAreWrittenAtOnce) {
  start();
  EXPECT_TRUE(window.enabled[20002]);
  // The handlers are queued before the command, since the modal dialogs run inside zeti_command.
  // They are used in the order in which the dialogs open: the click on 12748 opens 135, so the
  // second handler runs in the middle of this one, before its final kIdOk.
  dialogs.on_modal([](TestDialog& d) {  // 102: the other host, its data, then "Ok!"
    d.click(10202);
    d.click(12748);
    d.click(zeti::kIdOk);
  });
  dialogs.on_modal([](TestDialog& d) {  // 135, inside 102
    d.type(13501, "0190123456");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20002);
  ASSERT_EQ(dialogs.dialogs.size(), 2u);
  EXPECT_EQ(dialogs.dialogs[0]->template_number(), 102);
  EXPECT_EQ(dialogs.dialogs[1]->template_number(), 135);
  EXPECT_EQ(z.transport.settings.line.datexj, 0);
  // The shell is still running here, so the text can only come from the confirmed dialog and not
  // from the saving at exit.
  EXPECT_NE(ini().find("0190123456"), std::string::npos) << ini();
  EXPECT_NE(ini().find("DATEXJ=FALSE"), std::string::npos);
}

TEST_F(ShellUser, TheTcpDialogOfTheDemoIsWrittenAtOnceAndAtExit) {
  // The file starts with COMM and the shell plays a recording, so DRIVER=TCP below can come from
  // neither: confirming the dialog has to select the driver as well.
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), "[LAYER1]\r\nDRIVER=COMM\r\n"));
  start(ZETI_BUILD_DIR "/demo/ZETI0001.LOG");
  dialogs.on_modal([](TestDialog& d) {
    d.type(14001, "btx.example.net");
    d.type(14002, "20001");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20086);
  // The elements of a braced list are evaluated from left to right: the first ini() reads the file
  // while the shell runs, then the comma expression stops the shell and reads it again. Both texts
  // must pass the same checks.
  for (const std::string& text : {ini(), (zeti::zeti_stop(z), ini())}) {
    EXPECT_NE(text.find("DRIVER=TCP"), std::string::npos) << text;
    EXPECT_NE(text.find("HOST=\"btx.example.net\""), std::string::npos);
    EXPECT_NE(text.find("PORT=20001"), std::string::npos);
    EXPECT_EQ(text.find("LOGFILE\r\n"), std::string::npos) << "the demo is not the line";
  }
  // The loop has already stopped z, so TearDown must not do it a second time.
  started = false;
}

TEST_F(ShellUser, ConfirmedDetailsShowAtOnceAndAreSavedEvenIfTheLayoutIsCancelled) {
  start();
  // The three clicks open 120, 119 and 118 in turn, each answered by the next handler in the
  // queue. Only then is the layout dialog cancelled, which must not take back what the inner ones
  // confirmed.
  dialogs.on_modal([](TestDialog& d) {  // 117: each window's details, then "Abbruch"
    d.click(11718);
    d.click(11712);
    d.click(11706);
    d.click(zeti::kIdCancel);
  });
  dialogs.on_modal([](TestDialog& d) {  // 120
    d.click(12015);                     // "Quick-Exit" off
    d.click(zeti::kIdOk);
  });
  dialogs.on_modal([](TestDialog& d) {  // 119
    d.click(11912);                     // the date on
    d.click(zeti::kIdOk);
  });
  dialogs.on_modal([](TestDialog& d) {  // 118
    d.click(11801);                     // the number block off
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20024);
  // One relayout for each confirmed dialog, in the order of confirming; the cancelled 117 adds
  // none.
  EXPECT_EQ(window.relayouts, (std::vector<int>{0, 1, 2}));
  const std::string text = ini();
  EXPECT_NE(text.find("EXIT=0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("DATE=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("NUMBLOCK=FALSE\r\n"), std::string::npos);
}

// Collects what the key mapping sends to the line. Commands are dropped, so a key mapped to a
// command leaves no trace in bytes.
struct SentBytes final : zeti::KeyOutput {
  std::string bytes;
  void send_raw(const uint8_t* b, size_t n) override { bytes.append(b, b + n); }
  void post_command(int) override {}
};

// The keys * and # of the German layout: Shift with "+ *", "# '", and the keypad's *.
std::string type_star_hash(zeti::KeyMapping& keys, int mode) {
  SentBytes out;
  auto key = [&](int code) {
    zeti::key_event(keys, mode, code, 0, out);
    zeti::key_event(keys, mode, code, zeti::kKeyDataReleased, out);
  };
  // Shift (16) is held only around 187, which makes it the star. It has to be released before 191,
  // which gives # only when unshifted. 106 is the keypad's star.
  zeti::key_event(keys, mode, 16, 0, out);
  key(187);
  zeti::key_event(keys, mode, 16, zeti::kKeyDataReleased, out);
  key(191);
  key(106);
  return out.bytes;
}

TEST_F(ShellUser, StarAndHashAreIniAndTerUntilTheKeyMappingDialogSaysOtherwise) {
  start();
  // One byte for each of the three keys: 0x13 is INI and 0x1c is TER, so star, hash and keypad
  // star give INI, TER, INI.
  EXPECT_EQ(type_star_hash(z.keys, zeti::kTerminalCept), "\x13\x1c\x13");
  EXPECT_EQ(type_star_hash(z.keys, zeti::kTerminalAnsi), "*#\x1a") << "the ANSI table as built";
  dialogs.on_modal([](TestDialog& d) {
    // The box must be ticked beforehand, because the click only toggles it: from 1 it goes to off.
    EXPECT_EQ(d.check_state(zeti::kKeymapStarHash), 1);
    d.click(zeti::kKeymapStarHash);
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20058);
  EXPECT_EQ(type_star_hash(z.keys, zeti::kTerminalCept), "*#*");
  EXPECT_NE(ini().find("[KEYBOARD]\r\nSTARHASH=FALSE\r\n"), std::string::npos) << ini();

  // Started on the same home while z is still running, so it sees what the dialog wrote and
  // nothing that z saves at exit.
  zeti::Zeti again;  // the next start reads it
  ASSERT_TRUE(zeti::zeti_start(again, zeti_test::build_start_options(home.path())));
  EXPECT_EQ(type_star_hash(again.keys, zeti::kTerminalCept), "*#*");
  zeti::zeti_stop(again);
}

}  // namespace
