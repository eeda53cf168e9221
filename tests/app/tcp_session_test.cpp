// A whole session the way a user has it, through the shell's tick and the real key
// mapping: the TCP/IP driver dials a small videotex centre on loopback with the
// modem dialogue of the connect script, the start page appears, INI 1 TER typed on
// the keyboard brings page 1, and Shift+F2 hangs up.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "app/zeti.h"
#include "config/scramble.h"
#include "decoder/page_ops.h"
#include "session/account_settings.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/loopback_centre.h"
#include "support/loopback_session.h"
#include "support/recording_main_window.h"
#include "support/shell_keys.h"
#include "support/temp_dir.h"

namespace {

std::string row0(const zeti::Zeti& z) {
  std::string t = zeti::read_text(*z.decoder, 0, 0, 40);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

class TcpSession : public ::testing::Test {
 protected:
  zeti_test::TempDir home;
  zeti_test::LoopbackCentre centre;
  zeti_test::RecordingMainWindow window;
  zeti::Zeti z;

  void SetUp() override {
    const std::string ini = zeti_test::loopback_settings(centre.port);
    ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
    zeti::StartOptions o = zeti_test::build_start_options(home.path());
    z.window = &window;
    ASSERT_TRUE(zeti::zeti_start(z, o)) << z.message;
  }
  void TearDown() override { zeti::zeti_stop(z); }

  template <typename Done>
  bool run_until(Done done) {
    return zeti_test::run_ticks_until(z, centre, done);
  }
  void key(int vk, bool shift = false) { zeti_test::press_key(z, vk, shift); }
};

TEST_F(TcpSession, DialsShowsPagesNavigatesAndHangsUp) {
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); })) << "modem initialisation";
  EXPECT_TRUE(window.checked[20086]) << "the TCP/IP driver item is checked";
  key(113);  // F2: dial
  ASSERT_TRUE(run_until([&] { return z.shell.online && row0(z) == "Startseite"; }))
      << "online " << z.shell.online << ", row 0 \"" << row0(z) << "\"";
  zeti::zeti_command(z, 12213);  // the online-time field clicked
  EXPECT_EQ(window.messages.back().rfind("Seit ", 0), 0u) << window.messages.back();
  EXPECT_NE(window.messages.back().find(" ONLINE"), std::string::npos);
  key(120);  // F9: INI
  key('1');
  key(121);  // F10: TER
  ASSERT_TRUE(run_until([&] { return row0(z) == "Seite 1"; })) << "row 0 \"" << row0(z) << "\"";
  EXPECT_NE(centre.received.find("\x13"
                                 "1\x1c"),
            std::string::npos);
  key(113, true);  // Shift+F2: hang up
  ASSERT_TRUE(run_until([&] { return !z.shell.online && centre.closed; }));
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  EXPECT_TRUE(window.enabled[20013]);
  EXPECT_FALSE(window.enabled[20016]);
}

// The toolbar's connect and terminal buttons rest while the shell dials and hangs up.
TEST_F(TcpSession, TheConnectAndTerminalButtonsRestWhileDiallingAndHangingUp) {
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  // The terminal change is not built: its button stays greyed, as its menu item.
  const bool terminal = window.enabled[20044];
  auto buttons = [&](bool on) {
    EXPECT_EQ(window.toolbar_enabled[20013], on);
    EXPECT_EQ(window.toolbar_enabled[20044], on && terminal);
  };
  zeti::zeti_command(z, 20013);
  buttons(false);
  ASSERT_TRUE(run_until([&] { return z.shell.online; }));
  buttons(true);
  EXPECT_TRUE(window.toolbar_checked[20013]) << "shown pressed while online";
  zeti::zeti_command(z, 20016);
  buttons(false);
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  buttons(true);
  EXPECT_FALSE(window.toolbar_checked[20013]);
}

TEST_F(TcpSession, AHangUpThatTheLineIgnoresEndsAfterSevenAndAHalfSeconds) {
  // Without DTR the hang-up sends the HANGUP string; this centre does not drop the line.
  zeti::set_text_setting(z.session.modem.hangup, "\"+++\"");
  z.session.modem.hangupdtr = 0;
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  zeti::zeti_command(z, 20013);
  ASSERT_TRUE(run_until([&] { return z.shell.online; }));
  zeti::zeti_command(z, 20016);
  ASSERT_TRUE(z.shell.hanging_up);
  const uint32_t start = z.shell.ticks;
  while (z.shell.hanging_up && z.shell.ticks - start < 1000) {
    centre.poll();
    zeti::zeti_tick(z);
  }
  EXPECT_FALSE(z.shell.hanging_up);
  EXPECT_EQ((z.shell.ticks - start) * 42 / 100, 7500u / 100) << "7.5 s of 42 ms ticks";
  EXPECT_TRUE(z.shell.online) << "the shell carries on; the line stays up";
  zeti::zeti_command(z, 20013);
  EXPECT_FALSE(z.shell.dialling) << "no dial while online";
}

TEST_F(TcpSession, AutomaticLoginSendsTheFieldsAtEachDct) {
  zeti::AccountSettings& a = z.session.account;
  a.autologin = 1;
  a.sys708 = 0;
  zeti::set_text_setting(a.softwareid, zeti::scramble_text("123456789012"));
  zeti::account_store_password(a, false, "abc");
  const std::string expected = std::string("123456789012") + "0001" + "abc\x1c";
  // The centre asks for each field with DCT and, after the password, shows the page
  // that says the user is logged in ("L200" at column 36 of row 0).
  centre.greeting = [](zeti_test::LoopbackCentre& c) {
    c.send(
        "\x0c"
        "Kennung?\x1a");
  };
  size_t prompted = 0;
  centre.answer = [&](zeti_test::LoopbackCentre& c) {
    const size_t fields[] = {12, 16, expected.size()};
    for (size_t i = prompted; i < 3 && c.received.size() >= fields[i]; ++i, ++prompted)
      c.send(i < 2 ? std::string("\x1a") : std::string("\x0c\x1f\x41\x65L200 Willkommen\x1a"));
  };
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  zeti::zeti_command(z, 20013);
  ASSERT_TRUE(run_until([&] { return z.shell.logged_in; }))
      << "received \"" << centre.received << "\"";
  EXPECT_EQ(centre.received, expected) << "exactly the identifier, co-user number and password";
  EXPECT_FALSE(window.enabled[20033]) << "no more Login once logged in";
  // Neither the identifier nor the password is in any script file in plain form.
  for (const char* script : {"~connect.mak", "~login.mak"}) {
    const std::string text = zeti_test::read_file(home.file(std::string("MAKRO/") + script));
    EXPECT_EQ(text.find("123456789012"), std::string::npos) << script;
    EXPECT_EQ(text.find("abc"), std::string::npos) << script;
  }
}

TEST(TcpSessionMacro, AMacroGivenAtStartDials) {
  zeti_test::TempDir home;
  zeti_test::LoopbackCentre centre;
  const std::string ini = "[LAYER1]\r\nDRIVER=TCP\r\n\r\n[TCP]\r\nHOST=\"127.0.0.1\"\r\nPORT=" +
                          std::to_string(centre.port) +
                          "\r\n\r\n[MODEM]\r\nDIALPREFIX=\"ATD\"\r\nDIALSUFFIX=CR\r\n\r\n";
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
  ASSERT_EQ(mkdir(home.file("MAKRO").c_str(), 0700), 0);
  ASSERT_TRUE(zeti_test::write_file(home.file("MAKRO/DIAL.MAK"), "; dial at start\r\nCONNECT\r\n"));
  zeti::Zeti z;
  zeti::StartOptions o = zeti_test::build_start_options(home.path());
  o.macro = "DIAL";
  ASSERT_TRUE(zeti::zeti_start(z, o)) << z.message;
  bool shown = false;
  for (int i = 0; i < 2000 && !shown; ++i) {
    centre.poll();
    zeti::zeti_tick(z);
    shown = z.shell.online && row0(z) == "Startseite";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(shown);
  zeti::zeti_stop(z);
}

TEST_F(TcpSession, ARefusedDialEndsOfflineWithoutAConnection) {
  // A port that is bound but does not listen refuses every connection.
  const int bound = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  getsockname(bound, reinterpret_cast<sockaddr*>(&a), &len);
  z.transport.settings.tcp.port = ntohs(a.sin_port);
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  zeti::zeti_command(z, 20013);
  EXPECT_TRUE(z.shell.dialling);
  EXPECT_TRUE(run_until([&] { return !z.shell.dialling; })) << "the connect script gives up";
  EXPECT_FALSE(z.shell.online);
  ASSERT_GE(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[window.messages.size() - 2], "OFFLINE");
  EXPECT_EQ(window.messages.back(),
            "Verbindung abgelehnt: 127.0.0.1:" + std::to_string(z.transport.settings.tcp.port))
      << "host and port in place of the modem's answer";
  close(bound);
}

// Names under .invalid are never found, and the name "hangs.example" has a name server
// that does not answer until the test lets it.
std::atomic<bool> g_resolver_released{false};
int test_resolver(const char* host, const char* service, const addrinfo* hints, addrinfo** out) {
  const std::string name = host;
  if (name.ends_with(".invalid")) return EAI_NONAME;
  if (name == "hangs.example") {
    for (int i = 0; i < 10000 && !g_resolver_released; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return EAI_AGAIN;
  }
  return getaddrinfo(host, service, hints, out);
}

TEST_F(TcpSession, AnUnknownNameAndAResolverThatDoesNotAnswerAreToldAndNeverBlockTheTick) {
  struct Case {
    const char* host;
    std::string message;
  };
  const std::string port = std::to_string(z.transport.settings.tcp.port);
  const Case cases[] = {
      {"btx.invalid", "Rechner nicht gefunden: btx.invalid:" + port},
      {"hangs.example", "Keine Antwort von hangs.example:" + port},
  };
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  z.transport.tcp.resolve = test_resolver;
  z.transport.tcp.answer_timeout_ms = 300;  // a dial's answer time, short for the test
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    std::strcpy(z.transport.settings.tcp.host, c.host);
    zeti::zeti_command(z, 20013);
    double longest = 0;
    const bool told = run_until([&] {
      const auto begin = std::chrono::steady_clock::now();
      zeti::zeti_tick(z);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - begin)
                                      .count());
      return !window.messages.empty() && window.messages.back() == c.message;
    });
    EXPECT_TRUE(told) << (window.messages.empty() ? "" : window.messages.back());
    EXPECT_LT(longest, 50.0) << "the lookup runs beside the window thread";
    EXPECT_FALSE(z.shell.online);
    ASSERT_TRUE(run_until([&] { return !z.shell.dialling; }));
    EXPECT_EQ(window.messages.back(), c.message) << "still there when the script gives up";
  }
  g_resolver_released = true;
}

}  // namespace

namespace {

bool readable(int fd, int ms) {
  pollfd f{fd, POLLIN, 0};
  return ::poll(&f, 1, ms) > 0 && (f.revents & POLLIN);
}

// Between ticks the front end watches the line's descriptor: it exists only while
// the call is up, turns readable when the centre sends, and the pump run it calls for
// shows the page without a tick.
TEST_F(TcpSession, TheLinesDescriptorWakesThePumpBetweenTicks) {
  EXPECT_EQ(zeti::zeti_line_fd(z), -1) << "no connection in command mode";
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  key(113);
  ASSERT_TRUE(run_until([&] { return z.shell.online && row0(z) == "Startseite"; }));
  const int fd = zeti::zeti_line_fd(z);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fd, z.transport.tcp.fd);
  EXPECT_FALSE(readable(fd, 0));
  centre.send_page("Sofort da");
  ASSERT_TRUE(readable(fd, 2000));
  const uint32_t ticks = z.shell.ticks;
  EXPECT_TRUE(zeti::zeti_line_ready(z));
  EXPECT_EQ(row0(z), "Sofort da");
  EXPECT_EQ(z.shell.ticks, ticks) << "no tick counted";
  EXPECT_FALSE(readable(fd, 0)) << "everything read";
  key(113, true);
  ASSERT_TRUE(run_until([&] { return !z.shell.online && centre.closed; }));
  EXPECT_EQ(zeti::zeti_line_fd(z), -1);
}

// While the decoder is behind, the pump leaves the bytes in the device and the front
// end is told to stop watching until the next tick; nothing is lost.
TEST_F(TcpSession, ADecoderThatIsBehindHoldsTheReadAndLosesNothing) {
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  key(113);
  ASSERT_TRUE(run_until([&] { return z.shell.online && row0(z) == "Startseite"; }));
  z.transport.feed_bytes_per_run = 1;  // the decoder takes one byte a run
  std::string text;
  for (int i = 0; i < 3000; ++i) text += static_cast<char>('A' + i % 26);
  // 80 KB and a position: more than the read-ahead, less than the socket's buffers.
  const std::string filler(40000, ' ');
  centre.send(std::string("\x0c") + filler + filler + text + "\x1f\x55\x41" + "Ende der Flut");
  const int fd = zeti::zeti_line_fd(z);
  bool held = false;
  for (int i = 0; i < 400 && !held; ++i) {
    if (readable(fd, 100)) held = !zeti::zeti_line_ready(z);
  }
  EXPECT_TRUE(held) << "the read is held once 64 KiB wait";
  z.transport.feed_bytes_per_run = zeti::kFeedBytesPerRun;
  ASSERT_TRUE(run_until([&] {
    return !readable(fd, 0) && z.transport.presentation.empty() && z.transport.received.empty();
  }));
  EXPECT_FALSE(centre.closed) << "the centre could send it all";
  EXPECT_EQ(zeti::read_text(*z.decoder, 0, 20, 13), "Ende der Flut");
}

}  // namespace
