// The TCP driver's modem dialogue against a loopback server in the test: commands
// answered offline, a dial that connects, a page played by the server, the server's
// close reported as NO CARRIER; a refused dial reported as BUSY, an unknown name as NO
// CARRIER, each with its German reason naming host and port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "support/cept_bytes.h"
#include "support/decoder_harness.h"
#include "support/test_line_driver.h"
#include "transport/transport.h"

namespace {

using namespace zeti_test;

// A listening socket on 127.0.0.1 with a port of the system's choice.
struct LoopbackServer {
  // Both descriptors use -1 for "no socket", which the destructor and accept_pending rely on.
  int listener = -1;
  int client = -1;
  // Stays 0 if bind, listen or getsockname fails, so a test can assert on it before dialling.
  uint16_t port = 0;
  LoopbackServer() {
    // Non-blocking, because server and modem share one thread: an accept that waited would keep
    // the modem from being pumped.
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed sin_port asks the system for a free port, and getsockname reads back which one it
    // chose.
    socklen_t length = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::listen(listener, 1) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) == 0)
      port = ntohs(a.sin_port);
  }
  ~LoopbackServer() {
    if (client >= 0) ::close(client);
    if (listener >= 0) ::close(listener);
  }
  // Takes one connection at most and stays true once it has one, so it can be called on each turn
  // of a pump loop.
  bool accept_pending() {
    if (client < 0) client = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
    return client >= 0;
  }
  // Returns what has arrived so far, possibly nothing. An empty result does not tell a quiet
  // connection from a closed or failed one, since the loop ends on each of them.
  std::string read_available() {
    std::string s;
    char buf[256];
    ssize_t n;
    while (client >= 0 && (n = ::recv(client, buf, sizeof buf, MSG_DONTWAIT)) > 0) s.append(buf, n);
    return s;
  }
};

// A transport set to the TCP driver, together with the page it decodes into. The page is declared
// before the transport that gets a pointer into it, so it is built first and destroyed last.
struct TcpRig {
  DecodedPage page = new_page();
  std::unique_ptr<zeti::Transport> t = std::make_unique<zeti::Transport>();
  // Status changes gathered over the pumps until a test clears them, so a change reported by an
  // early pump is still visible at the end of a loop.
  uint16_t changed = 0;
  TcpRig(uint16_t port) {
    zeti::transport_init(*t, &page.d());
    t->settings.line.driver = zeti::kDriverTcp;
    std::strcpy(t->settings.tcp.host, "127.0.0.1");
    t->settings.tcp.port = port;
  }
  void type(const std::string& s) {
    for (char c : s) zeti::send_byte(*t, static_cast<uint8_t>(c));
  }
  void pump() { changed |= zeti::pump_line(*t); }
  // Reads the capture as a C string, that is up to its first zero byte.
  std::string capture() { return reinterpret_cast<const char*>(page.d().text_capture.text.data()); }
  // Pumps until the capture begins with `word` or the attempts run out.
  bool pump_until_capture(const char* word, LoopbackServer* server = nullptr) {
    // 500 turns with a pause of 2 ms each bound the wait to roughly a second, so a missing answer
    // fails the test instead of hanging it.
    for (int i = 0; i < 500; ++i) {
      if (server) server->accept_pending();
      pump();
      // rfind with position 0 is a "begins with" test: the word further on in the capture does not
      // count.
      if (capture().rfind(word, 0) == 0) return true;
      ::poll(nullptr, 0, 2);
    }
    return false;
  }
};

TEST(TcpModem, OpensWithLayerNulAndAnswersCommandsOffline) {
  TcpRig rig(1);
  EXPECT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Nul);
  EXPECT_EQ(rig.t->mode_text, "CEPT NUL");
  rig.pump();
  // Compared for equality, so a carrier bit at this point would fail the test.
  EXPECT_EQ(rig.t->status, zeti::kStatusIdle | zeti::kStatusDsr);
  rig.type("atz\r");
  ASSERT_TRUE(rig.pump_until_capture("OK"));
  EXPECT_NE(row_text(rig.page.d(), 0).find("atz"), std::string::npos);  // the echo
  rig.type("HELLO\r");
  EXPECT_TRUE(rig.pump_until_capture("ERROR"));
  // The literal is split after \x0c because the A of AT is a hex digit and would be read as part
  // of the escape. The line goes from AT to empty, to XY, to empty again, and ends as AT, which is
  // answered with OK.
  rig.type(
      "AT\x08\x08XY\x0c"
      "AT\r");  // backspace and form feed edit the line
  EXPECT_TRUE(rig.pump_until_capture("OK"));
}

TEST(TcpModem, DialsTheServerPlaysAPageAndReportsTheClose) {
  LoopbackServer server;
  ASSERT_NE(server.port, 0);
  TcpRig rig(server.port);
  zeti::line_open(*rig.t);
  // Digits alone name no host, so the dial goes to the configured address, here the loopback
  // server.
  rig.type("ATDT01910\r");
  // The server is passed in so that the loop also accepts. The system can complete a connect from
  // the listen queue beforehand, hence the further accept_pending below.
  ASSERT_TRUE(rig.pump_until_capture("CONNECT", &server));
  ASSERT_TRUE(server.accept_pending());
  rig.pump();
  EXPECT_TRUE(zeti::line_online(*rig.t));
  EXPECT_TRUE(rig.changed & zeti::kStatusDcd);

  // Online: what is sent goes to the server, not to the modem.
  zeti::send_byte(*rig.t, 0x13);
  rig.pump();
  std::string got;
  // Delivery over the socket takes its own time, so the read is tried up to 200 times, 2 ms apart,
  // until something arrives.
  for (int i = 0; i < 200 && got.empty(); ++i, ::poll(nullptr, 0, 2)) got = server.read_available();
  EXPECT_EQ(got, "\x13");

  const std::string page = cept::CS + cept::at(0, 2) + "Willkommen beim Server" + cept::SUB;
  ASSERT_EQ(::send(server.client, page.data(), page.size(), 0), ssize_t(page.size()));
  ::close(server.client);
  // Marks the socket as closed, or the destructor would close the same number a second time.
  server.client = -1;
  // Cleared so that the carrier change checked below comes from the loss of the connection and not
  // from the connect.
  rig.changed = 0;
  ASSERT_TRUE(rig.pump_until_capture("NO CARRIER"));
  rig.pump();
  EXPECT_FALSE(zeti::line_online(*rig.t));
  EXPECT_TRUE(rig.changed & zeti::kStatusDcd);
  // The page was sent just before the close, so its bytes must still be decoded although the
  // connection is already gone.
  EXPECT_EQ(row_text(rig.page.d(), 2), "Willkommen beim Server");
  EXPECT_EQ(rig.page.d().sub_count, 1);
}

TEST(TcpModem, HangUpClosesTheConnection) {
  LoopbackServer server;
  TcpRig rig(server.port);
  zeti::line_open(*rig.t);
  // A dial without a number also goes to the configured address.
  rig.type("ATD\r");
  ASSERT_TRUE(rig.pump_until_capture("CONNECT", &server));
  zeti::line_hang_up(*rig.t);
  ASSERT_TRUE(rig.pump_until_capture("NO CARRIER"));
  EXPECT_FALSE(zeti::line_online(*rig.t));
  char c;
  ASSERT_TRUE(server.accept_pending());
  // recv gives -1 while nothing has happened and 0 once the other side has closed, so the loop
  // waits for the first result that is not negative.
  ssize_t n = -1;
  for (int i = 0; i < 200 && n < 0; ++i, ::poll(nullptr, 0, 2))
    n = ::recv(server.client, &c, 1, MSG_DONTWAIT);
  EXPECT_EQ(n, 0);  // the server sees the close
}

TEST(TcpModem, ARefusedDialIsBusy) {
  uint16_t port;
  {
    // The inner block closes the listener at its end. What remains is a port number that was just
    // valid and on which nobody listens now, so the connect is refused.
    LoopbackServer gone;
    port = gone.port;
  }
  TcpRig rig(1);
  zeti::line_open(*rig.t);
  // The rig is configured with port 1. The failure text must name the port from the dial string,
  // which shows that the dialled target overrides the settings.
  rig.type("ATD127.0.0.1:" + std::to_string(port) + "\r");
  EXPECT_TRUE(rig.pump_until_capture("BUSY"));
  EXPECT_FALSE(zeti::line_online(*rig.t));
  EXPECT_EQ(rig.t->tcp.failure, "Verbindung abgelehnt: 127.0.0.1:" + std::to_string(port));
}

TEST(TcpModem, AnUnknownNameIsNoCarrierWithTheName) {
  TcpRig rig(20000);
  zeti::line_open(*rig.t);
  // The resolver is replaced by one that fails at once, so the test does not depend on a name
  // server.
  rig.t->tcp.resolve = [](const char*, const char*, const addrinfo*, addrinfo**) {
    return EAI_NONAME;
  };
  rig.type("ATDBTX.INVALID\r");
  EXPECT_TRUE(rig.pump_until_capture("NO CARRIER"));
  // The name was typed in capitals and is reported in lower case, with the configured port added
  // because the dial string gave none.
  EXPECT_EQ(rig.t->tcp.failure, "Rechner nicht gefunden: btx.invalid:20000");
  EXPECT_TRUE(rig.t->tcp.failure_new);
}

TEST(TcpModem, NoAnswerAfterTheTimeout) {
  TcpRig rig(1);
  zeti::line_open(*rig.t);
  // Static, so the clock lambda can use it without a capture. It is set again below because a
  // static keeps its value between runs of the test.
  static uint64_t clock_ms;
  clock_ms = 1000;
  rig.t->tcp.now_ms = [] { return clock_ms; };
  // The connecting state is put together by hand from phase, descriptor and start time, as a real
  // connect on the loopback would be decided at once.
  rig.t->tcp.phase = zeti::TcpPhase::Connecting;  // a connect that never completes
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  rig.t->tcp.fd = pipe_ends[0];  // a read end never becomes writable
  rig.t->tcp.dial_started_ms = 1000;
  rig.pump();
  // The clock now stands at 30999, which is 29999 ms after the start, and the dial must still be
  // waiting. One millisecond more makes 30000 and ends it.
  clock_ms += 29999;
  rig.pump();
  EXPECT_EQ(rig.capture().rfind("NO ANSWER", 0), std::string::npos);
  clock_ms += 1;
  EXPECT_TRUE(rig.pump_until_capture("NO ANSWER"));
  // The driver has given up the read end it was handed, so the test closes just the write end.
  EXPECT_EQ(rig.t->tcp.fd, -1);
  EXPECT_EQ(rig.t->tcp.failure.rfind("Keine Antwort von ", 0), 0u) << rig.t->tcp.failure;
  ::close(pipe_ends[1]);
}

// Splits a dial string into host and port, with conf.host and 20000 filling the gaps. Brackets
// separate an IPv6 address from its port, while ::1 without them is taken whole. A port of 0, one
// beyond 65535 or an empty one after the colon refuses the dial.
TEST(TcpModem, DialTargets) {
  struct Case {
    const char* dial;
    bool ok;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"01910", true, "conf.host", 20000},
      {"", true, "conf.host", 20000},
      {"BTX.EXAMPLE.ORG", true, "btx.example.org", 20000},
      {"BTX.EXAMPLE.ORG:23", true, "btx.example.org", 23},
      {"127.0.0.1:8080", true, "127.0.0.1", 8080},
      {"[::1]:6502", true, "::1", 6502},
      {"::1", true, "::1", 20000},
      {"HOST:0", false, "", 0},
      {"HOST:99999", false, "", 0},
      {"HOST:", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dial);
    std::string host;
    uint16_t port = 0;
    ASSERT_EQ(zeti::tcp_dial_target(c.dial, "conf.host", 20000, host, port), c.ok);
    // Host and port are not checked after a refusal, so callers should not count on their
    // contents.
    if (!c.ok) continue;
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
  }
}

}  // namespace
