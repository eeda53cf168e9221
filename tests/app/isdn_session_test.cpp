// A whole session over the ISDN driver and the simulated exchange, through the shell's
// tick and the real key mapping: the ISDN settings confirmed from the menu give the
// emulated modem its strings, F2 dials, the centre's start page arrives in BIH frames,
// INI 1 TER brings page 1, and Shift+F2 hangs up. Also a busy centre and a centre
// that hangs up itself.
#include <gtest/gtest.h>

#include <string>

#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "platform/file_io.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/loopback_session.h"
#include "support/recording_main_window.h"
#include "support/shell_keys.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "transport/capi_exchange.h"

namespace {

std::string row(const zeti::Zeti& z, int r) {
  std::string t = zeti::read_text(*z.decoder, 0, r, 40);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// A videotex centre behind the exchange: pages as BIH frames of at most 126 bytes, a
// DRCS character and a redefined colour on each, the footer in the last cell of row
// 24 telling the user to press #.
struct BihCentre final : zeti::CapiPeer {
  uint16_t cause = 0;  // the answer to a call
  std::string number;
  std::string typed;  // the payload of the terminal's frames
  bool up = false;

  static std::string page(const std::string& title) {
    return "\x0c" + title +
           "\x1f# ( @FA"
           "\x1f#!\x7f\x40-."
           "\x1f&16\x7f\x7f\x40\x41"
           "\x1f\x58\x41" +
           std::string(22, ' ') + "Weiter mit Taste #\x1a";
  }
  void send_page(zeti::CapiExchange& ex, const std::string& title) {
    const std::string p = page(title);
    for (size_t at = 0; at < p.size(); at += 126)
      ex.send(std::string("\x01\x00", 2) + p.substr(at, 126));
  }
  uint16_t answer(zeti::CapiExchange&, const std::string& n) override {
    number = n;
    return cause;
  }
  void connected(zeti::CapiExchange& ex) override {
    up = true;
    send_page(ex, "Startseite");
  }
  void received(zeti::CapiExchange& ex, const uint8_t* d, size_t n) override {
    if (n > 2) typed.append(reinterpret_cast<const char*>(d) + 2, n - 2);
    if (typed.find("\x13"
                   "1\x1c") != std::string::npos) {
      typed.clear();
      send_page(ex, "Seite 1");
    }
  }
  void disconnected(zeti::CapiExchange&) override { up = false; }
};

class IsdnSession : public ::testing::Test {
 protected:
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::CapiExchange exchange;
  BihCentre centre;
  zeti::Zeti z;

  void SetUp() override {
    ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), zeti_test::loopback_settings(1)));
    z.window = &window;
    z.dialogs = &dialogs;
    z.transport.isdn.api.binding = &exchange;  // the exchange in place of an ISDN card
    exchange.peer = &centre;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
    ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
    // The user picks the ISDN driver and confirms its settings.
    dialogs.on_modal([](zeti_test::TestDialog& d) { d.click(zeti::kIdOk); });
    zeti::zeti_command(z, 20008);
  }
  void TearDown() override { zeti::zeti_stop(z); }

  template <typename Done>
  bool run_until(Done done) {
    for (int i = 0; i < 3000; ++i) {
      zeti::zeti_tick(z);
      if (done()) return true;
    }
    return false;
  }
  void key(int vk, bool shift = false) { zeti_test::press_key(z, vk, shift); }
};

TEST_F(IsdnSession, TheMenuChoosesTheDriverAndTheModemStrings) {
  EXPECT_EQ(z.transport.settings.line.driver, zeti::kDriverIsdnCapi);
  EXPECT_EQ(z.transport.driver_number, zeti::kDriverIsdnCapi);
  EXPECT_TRUE(window.checked[20008]);
  EXPECT_FALSE(window.checked[20086]);
  EXPECT_TRUE(window.enabled[20008]);
  EXPECT_STREQ(z.session.modem.name, "ISDN-CAPI");
  EXPECT_STREQ(z.session.modem.init1, "\"ATZ\",CR");
  EXPECT_STREQ(z.session.modem.dialprefix, "\"ATD\"");
  EXPECT_EQ(z.transport.mode_text, "CEPT BIH");
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("DRIVER=ISDNCAPI"), std::string::npos) << "written at once";
  EXPECT_NE(ini.find("[ISDNCAPI]\r\nCONTROLLER=0\r\nB2PROTOCOL=5\r\n"), std::string::npos);
  EXPECT_EQ(zeti_test::read_file(home.file("ZAPPLID.OLD")), "1\r\n");
  // The initialisation reached the emulated modem, which answered.
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  EXPECT_TRUE(exchange.put_log.empty()) << "no call yet";
}

TEST_F(IsdnSession, DialsShowsPagesNavigatesAndHangsUp) {
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  key(113);  // F2: dial
  ASSERT_TRUE(run_until([&] { return z.shell.online && row(z, 0) == "Startseite"; }))
      << "online " << z.shell.online << ", row 0 \"" << row(z, 0) << "\"";
  EXPECT_EQ(centre.number, "01910");
  EXPECT_EQ(row(z, 23), std::string(22, ' ') + "Weiter mit Taste #");
  key(120);  // F9: INI
  key('1');
  key(121);  // F10: TER
  ASSERT_TRUE(run_until([&] { return row(z, 0) == "Seite 1"; })) << "row 0 \"" << row(z, 0) << "\"";
  key(113, true);  // Shift+F2: hang up
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  EXPECT_FALSE(centre.up);
  EXPECT_EQ(exchange.plci, 0) << "the call is down at the exchange";
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  EXPECT_TRUE(window.enabled[20013]);
  // The program ends: the registration is released and its marker goes.
  zeti::zeti_stop(z);
  EXPECT_EQ(exchange.application, 0);
  EXPECT_FALSE(zeti::file_exists(home.file("ZAPPLID.OLD")));
}

TEST_F(IsdnSession, ABusyCentreEndsTheDialAtOnce) {
  centre.cause = zeti::kCapiInfoBusy;
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  key(113);
  ASSERT_TRUE(run_until([&] { return !z.shell.dialling && !zeti::macro_running(z.session); }));
  EXPECT_FALSE(z.shell.online);
  EXPECT_EQ(window.messages.back(), "Keine Verbindung");
  bool told = false;
  for (int r = 0; r < 24; ++r) told = told || row(z, r).find("Besetzt") != std::string::npos;
  EXPECT_TRUE(told) << "the info text is on the page";
  // The next dial gets through.
  centre.cause = 0;
  key(113);
  ASSERT_TRUE(run_until([&] { return z.shell.online && row(z, 0) == "Startseite"; }));
}

TEST_F(IsdnSession, TheCentreHangingUpTakesTheShellOffline) {
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  key(113);
  ASSERT_TRUE(run_until([&] { return z.shell.online && row(z, 0) == "Startseite"; }));
  exchange.hang_up();
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  EXPECT_EQ(exchange.plci, 0);
}

// Without an ISDN card (no binding) the dialog says so and the status line names why
// the driver cannot open.
TEST(IsdnWithoutCapi, TheDialogAndTheStatusLineSaySo) {
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), zeti_test::loopback_settings(1)));
  z.window = &window;
  z.dialogs = &dialogs;
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path())));
  std::string shown;
  dialogs.on_modal([&](zeti_test::TestDialog& d) {
    shown = d.item_text(10615);
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20008);
  EXPECT_EQ(shown, "Keine ISDN-CAPI gefunden!");
  EXPECT_TRUE(dialogs.boxes.empty()) << "no box at the open";
  EXPECT_EQ(window.messages.back(),
            "Der Leitungstreiber ISDNCAPI kann nicht ge\xf6"
            "ffnet werden: Auf diesem System ist keine ISDN-CAPI vorhanden.");
  zeti::zeti_command(z, 20013);  // a dial names it in a box
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_NE(dialogs.boxes[0].text.find("keine ISDN-CAPI"), std::string::npos);
  zeti::zeti_stop(z);
}

}  // namespace
