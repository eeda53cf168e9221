// A newcomer's first session, through the shell's tick, the dialogs and the key
// mapping: an empty home shows the welcome page; the user enters the centre's port in
// the TCP/IP dialog, dials with F2, sees "ONLINE" for the whole call, logs in as a
// guest by pressing # three times as the centre asks, and quits with Alt+X.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/cept_bytes.h"
#include "support/loopback_centre.h"
#include "support/recording_main_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

namespace cept = zeti_test::cept;

bool page_shows(const zeti::Zeti& z, const std::string& text) {
  for (int r = 0; r < 24; ++r)
    if (zeti::read_text(*z.decoder, 0, r, 40).find(text) != std::string::npos) return true;
  return false;
}

// What a revival centre sends: no clearing reset, a redefined colour, a DRCS
// character, the request to press #, and the footer in the last cell of row 24.
std::string centre_page(const std::string& title, const std::string& body) {
  std::string p = cept::CS;
  p += cept::ESC + "\x2b\x20\x40";                 // DRCS into G3
  p += cept::US + "\x26\x31\x36" + "\x7f\x7f";     // colour 16: white
  p += cept::US + "\x23\x20\x28\x20\x40\x47\x41";  // DRCS set, 12 x 10, 2 colours
  p += cept::US + "\x23\x21" + "\x30\x2f";         // 0x21: all rows full
  // The unit separator of the addressing below ends the pattern transfer.
  p += cept::at(0, 0) + cept::SS3 + "\x21" + " " + title;  // the logo and the title
  p += cept::at(1, 10) + body;
  p += cept::at(28, 23) + "Weiter mit #";  // columns 28 to 39
  return p + cept::SUB;
}

TEST(NewcomerSession, FromAnEmptyHomeToAGuestLoginAndOut) {
  zeti_test::TempDir home;
  zeti_test::LoopbackCentre centre;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;
  z.window = &window;
  z.dialogs = &dialogs;
  ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  EXPECT_TRUE(page_shows(z, "Willkommen bei Zeti!"));
  EXPECT_TRUE(page_shows(z, "TCP/IP Verbindung"));

  centre.greeting = [](zeti_test::LoopbackCentre& c) {
    c.send(centre_page("Zentrale", "Gast: dreimal # druecken"));
  };
  centre.answer = [](zeti_test::LoopbackCentre& c) {
    if (!c.answered && c.received == "\x1c\x1c\x1c") {
      c.answered = true;
      c.send(centre_page("Willkommen, Gast", "Sie sind angemeldet"));
    }
  };
  auto run_until = [&](auto done) {
    for (int i = 0; i < 2000; ++i) {
      centre.poll();
      zeti::zeti_tick(z);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  auto key = [&](int vk, uint32_t data = 0) {
    zeti::zeti_key(z, vk, data);
    zeti::zeti_key(z, vk, data | zeti::kKeyDataReleased);
  };

  // Einstellungen -> TCP/IP Verbindung: the host stays, the port is the centre's.
  dialogs.on_modal([&](zeti_test::TestDialog& d) {
    EXPECT_EQ(d.item_text(14001), "localhost");
    d.type(14002, std::to_string(centre.port));
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20086);
  ASSERT_EQ(z.transport.settings.tcp.port, centre.port);
  EXPECT_TRUE(page_shows(z, "localhost:" + std::to_string(centre.port))) << "the page names it";
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); })) << "modem initialisation";

  key(113);  // F2
  ASSERT_TRUE(run_until([&] { return z.shell.online && page_shows(z, "Gast: dreimal #"); }))
      << "online " << z.shell.online;
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); })) << "connect script";
  for (int i = 0; i < 30; ++i) zeti::zeti_tick(z);
  EXPECT_EQ(window.messages.back(), "ONLINE") << "not overwritten by the connect script";

  for (int i = 0; i < 3; ++i) key(191);  // #
  ASSERT_TRUE(run_until([&] { return page_shows(z, "Sie sind angemeldet"); }))
      << "the centre got \"" << centre.received << "\"";
  EXPECT_EQ(centre.received, "\x1c\x1c\x1c") << "TER three times, nothing else";
  // The footer's last cell does not scroll the page: title and footer stay in place.
  EXPECT_NE(zeti::read_text(*z.decoder, 0, 0, 40).find("Willkommen, Gast"), std::string::npos);
  EXPECT_EQ(z.decoder->page.cell(0, 0).char_set, zeti::kSetDrcs)
      << "the logo is the DRCS character";
  EXPECT_EQ(zeti::read_text(*z.decoder, 28, 23, 12), "Weiter mit #");
  EXPECT_EQ(window.messages.back(), "ONLINE");

  // Alt+X; the front end then hangs up before it stops the shell.
  zeti::zeti_key(z, 18, 0);
  key('X');
  zeti::zeti_key(z, 18, zeti::kKeyDataReleased);
  EXPECT_TRUE(window.closed);
  zeti::zeti_command(z, 20016);
  ASSERT_TRUE(run_until([&] { return !z.shell.online && centre.closed; }));
  ASSERT_TRUE(zeti::zeti_stop(z));
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("DRIVER=TCP"), std::string::npos);
  EXPECT_NE(ini.find("PORT=" + std::to_string(centre.port)), std::string::npos);
}

}  // namespace
