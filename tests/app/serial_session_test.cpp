// A whole call over the serial driver as a user has it with a modem: the Hayes modem
// of the test support on a pty, the modem initialisation, F2 dialling with ATD, the
// carrier and "CONNECT 2400", a centre's page in LY2 blocks (no clearing reset, a
// redefined colour, a DRCS logo, the footer in the last cell of row 24, "press #"),
// the next page for TER, and the ends of a call: DTR dropped, the centre hanging up,
// the modem unplugged; a modem answering garbage; and a pty without modem lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "../transport/layer2_fixtures.h"
#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/cept_bytes.h"
#include "support/hayes_modem.h"
#include "support/recording_main_window.h"
#include "support/shell_keys.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

namespace cept = zeti_test::cept;
using zeti_test::HayesModem;

std::string row(const zeti::Zeti& z, int r) {
  return zeti::read_text(*z.decoder, 0, r, 40);
}

// The centre's page: its colour 16 redefined, a DRCS logo, the title, a body and the
// footer that ends in the last cell of row 24; the terminal is asked to press #.
std::string centre_page(const std::string& title, const std::string& body) {
  std::string p = cept::US + "\x26\x31\x36" + "\x7f\x40";  // colour 16: a yellow
  p += cept::US + "\x23\x20\x28\x20\x40\x47\x41";          // DRCS set, 12 x 10, 2 colours
  p += cept::US + "\x23\x21" + "\x30\x2f";                 // 0x21: all rows full
  p += cept::ESC + "\x2b\x20\x40";                         // DRCS into G3
  p += cept::at(0, 0) + cept::SS3 + "\x21" + " " + title;  // the logo and the title
  p += cept::at(1, 10) + body + "                    ";
  p += cept::at(25, 23) + "Weiter mit #  ";  // columns 25 to 38, then the last cell
  p += cept::at(39, 23) + ">";
  return p + cept::SUB;
}

// A centre on the modem's line: the page in two LY2 blocks, each after the terminal
// acknowledged the one before, and the next page when TER arrives.
struct Centre {
  std::vector<std::string> blocks;
  size_t next = 0;
  char expected_ack = '1';
  std::string heard;
  std::vector<std::string> transcript;
  void send_page(HayesModem& m, const std::string& page) {
    blocks = {page.substr(0, page.size() / 2), page.substr(page.size() / 2)};
    next = 0;
    send_block(m);
  }
  void send_block(HayesModem& m) {
    const char end = next + 1 == blocks.size() ? zeti_test::ETX : zeti_test::ETB;
    m.send(zeti_test::ly2_block(blocks[next], end));
    transcript.push_back("block " + std::to_string(next));
  }
  void hear(HayesModem& m, std::string_view bytes) {
    heard += bytes;
    for (size_t i = 0; i < heard.size(); ++i) {
      if (heard[i] == zeti_test::DLE && i + 1 < heard.size()) {
        const char ack = heard[++i];
        transcript.push_back(std::string(ack == expected_ack ? "ack " : "wrong ack ") + ack);
        expected_ack = expected_ack == '1' ? '0' : '1';
        if (++next < blocks.size()) send_block(m);
      } else if (heard[i] == '\x1c') {
        transcript.push_back("TER");
        send_page(m, centre_page("Seite 2", "Das ist die zweite Seite."));
      }
    }
    heard.clear();
  }
};

class SerialSession : public ::testing::Test {
 protected:
  zeti_test::TempDir home;
  HayesModem modem;
  Centre centre;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  bool page_sent = false, txd_lit = false;

  void start(const std::string& modem_section, bool modem_lines = true) {
    ASSERT_FALSE(modem.device.empty());
    const std::string ini = "[LAYER1]\r\nDRIVER=COMM\r\nDATEXJ=TRUE\r\n\r\n[COMM]\r\nDEVICE=\"" +
                            modem.device + "\"\r\n\r\n[MODEM]\r\n" + modem_section + "\r\n";
    ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
    if (modem_lines) {
      z.transport.serial.read_lines = zeti_test::hayes_modem_lines;
      z.transport.serial.lines_context = &modem;
    }
    start_first();
  }
  // Without a settings file, as a first start.
  void start_first() {
    modem.centre = [this](HayesModem& m, std::string_view b) { centre.hear(m, b); };
    z.window = &window;
    z.dialogs = &dialogs;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  }
  void TearDown() override { zeti::zeti_stop(z); }

  // Runs the timer until the condition holds; false after 10 s. The centre sends its
  // first page once the terminal is online.
  template <typename Done>
  bool run_until(Done done) {
    for (int i = 0; i < 10000 / 5; ++i) {
      modem.poll();
      zeti::zeti_tick(z);
      if (window.lamps[12207]) txd_lit = true;
      if (z.shell.online && modem.data_mode && !page_sent) {
        page_sent = true;
        centre.send_page(modem, centre_page("Zentrale", "Willkommen am Modem"));
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void key(int vk, bool shift = false) { zeti_test::press_key(z, vk, shift); }
  // From the modem initialisation to the first page, online.
  void call() {
    ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
    key(113);  // F2
    ASSERT_TRUE(run_until([&] { return z.shell.online && centre.transcript.size() >= 4; }))
        << "online " << z.shell.online << ", events " << modem.events.size();
    ASSERT_TRUE(run_until([&] { return row(z, 23).substr(25) == "Weiter mit #  >"; }))
        << row(z, 23);
  }
};

constexpr const char* kModem =
    "INIT1=\"ATZ\",CR\r\nINIT2=\"ATX3\",CR\r\nDIALPREFIX=\"ATDT\"\r\nDIALSUFFIX=CR\r\n"
    "HANGUPDTR=TRUE\r\n";

TEST_F(SerialSession, DialsShowsTheCentresPagesAndHangsUpByDtr) {
  start(kModem);
  EXPECT_TRUE(window.checked[20009]) << "the serial driver's item is checked";
  EXPECT_TRUE(window.lamps[12204]) << "DSR: the line is open";
  call();
  EXPECT_TRUE(modem.heard("ATZ"));
  EXPECT_TRUE(modem.heard("ATX3"));
  EXPECT_TRUE(modem.heard("ATDT01910"));
  EXPECT_TRUE(modem.heard("CONNECT 2400"));
  EXPECT_EQ(centre.transcript, (std::vector<std::string>{"block 0", "ack 1", "block 1", "ack 0"}));
  EXPECT_EQ(row(z, 0).substr(2, 8), "Zentrale");
  EXPECT_NE(row(z, 10).find("Willkommen am Modem"), std::string::npos) << row(z, 10);
  EXPECT_TRUE(window.lamps[12205]) << "DCD lit";
  EXPECT_TRUE(txd_lit) << "the TXD lamp lit while the modem commands went out";
  EXPECT_EQ(z.transport.mode_text, "CEPT LY2");

  key(121);  // F10: TER
  ASSERT_TRUE(run_until([&] { return row(z, 0).substr(2, 7) == "Seite 2"; })) << row(z, 0);
  EXPECT_EQ(row(z, 23).substr(25), "Weiter mit #  >") << "no clearing reset, same footer";

  key(113, true);  // Shift+F2
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  EXPECT_TRUE(modem.heard("DTR dropped"));
  EXPECT_TRUE(modem.heard("DTR hang-up"));
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  EXPECT_FALSE(window.lamps[12205]) << "DCD dark";
  ASSERT_TRUE(run_until([&] { return modem.heard("DTR raised"); })) << "no sleep: a later tick";
  EXPECT_TRUE(window.enabled[20013]);
}

TEST_F(SerialSession, TheCentreHangingUpTakesTheLineOffline) {
  start(kModem);
  call();
  modem.remote_hang_up();
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  EXPECT_TRUE(window.enabled[20013]) << "ready to dial again";
  EXPECT_FALSE(modem.heard("DTR dropped"));
}

TEST_F(SerialSession, AModemUnpluggedDuringACallEndsItWithAMessage) {
  start(kModem);
  call();
  const std::string device = modem.device;
  modem.vanish();
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  EXPECT_EQ(window.messages.back(), "Verbindung verloren: " + device + " ist nicht mehr da.");
  for (int i = 0; i < 50; ++i) zeti::zeti_tick(z);  // no busy loop, nothing breaks
  EXPECT_FALSE(window.lamps[12204]) << "DSR dark: the line is closed";
  // F2 looks for the device again. (The pty's number may already serve another
  // program, so the test names a device that is surely not there.)
  const std::string missing = home.file("ttyUSB9");
  std::strcpy(z.transport.settings.serial.device, missing.c_str());
  key(113);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text,
            "Der Leitungstreiber COMM kann nicht ge\xf6"
            "ffnet werden: Ger\xe4t nicht unterst\xfctzt! " +
                missing + " gibt es nicht.");
  EXPECT_FALSE(z.shell.dialling);
}

// A modem that answers the dial with garbage: the connect script's wait runs out.
TEST_F(SerialSession, AModemAnsweringGarbageRunsIntoTheTimeOut) {
  modem.garbage = true;
  modem.connect_text = "\x8f\xfe#?$ ~\x01";
  start(kModem);
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  key(113);
  ASSERT_TRUE(z.shell.dialling);
  for (int i = 0; i < 40 * 1000 / 42 && z.shell.dialling; ++i) {  // 30 s of ticks, and more
    modem.poll();
    zeti::zeti_tick(z);
  }
  EXPECT_FALSE(z.shell.dialling);
  EXPECT_FALSE(z.shell.online);
  EXPECT_EQ(window.messages.back(), "Keine Verbindung");
  EXPECT_TRUE(window.enabled[20013]) << "ready to dial again";
}

// A pty without modem lines: CONNECT brings the line online, the hang-up by DTR
// takes it offline when DTR rises again.
TEST_F(SerialSession, APtyWithoutModemLinesIsOnlineByConnectAndOfflineByTheHangUp) {
  start(kModem, false);
  call();
  key(113, true);
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  EXPECT_TRUE(modem.heard("DTR dropped"));
  EXPECT_TRUE(run_until([&] { return modem.heard("DTR raised"); }));
}

// A first start is set up for TCP/IP; the serial port chosen in dialog 108 opens the
// device at once and reaches the settings file.
TEST_F(SerialSession, TheDialogSwitchesAFirstStartToTheSerialDevice) {
  start_first();
  EXPECT_EQ(z.transport.settings.line.driver, zeti::kDriverTcp) << "the first start's default";
  EXPECT_TRUE(window.enabled[20009]);
  dialogs.on_modal([&](zeti_test::TestDialog& d) {
    d.click(10810);  // 9600
    d.type(10825, modem.device);
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20009);
  EXPECT_EQ(z.transport.driver_number, zeti::kDriverComm) << z.transport.open_error;
  EXPECT_EQ(z.transport.mode_text, "CEPT LY2");
  EXPECT_TRUE(window.checked[20009]);
  EXPECT_FALSE(window.checked[20086]);
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("DRIVER=COMM"), std::string::npos) << ini;
  EXPECT_NE(ini.find("BAUD=9600"), std::string::npos);
  EXPECT_NE(ini.find("DEVICE=\"" + modem.device + "\""), std::string::npos);
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  EXPECT_TRUE(window.lamps[12204]) << "DSR: the line is open";
  EXPECT_TRUE(modem.heard("ATZ")) << "the modem initialisation ran on the device";
}

}  // namespace
