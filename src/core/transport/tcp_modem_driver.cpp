/*
 * Plays a modem on top of a TCP socket. Written bytes form command lines while the phase is
 * Command, go to the socket while it is Connected, and are dropped in between. A dial moves the
 * phase to Resolving, and tcp_poll then carries it on to Connecting and Connected; failures and
 * hang-ups return to Command through close_socket. Echo and modem answers collect in one text
 * buffer, which tcp_read empties before it takes anything from the socket.
 */
#include "transport/tcp_modem_driver.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "transport/line_clock.h"
#include "transport/transport.h"

namespace zeti {

namespace {

constexpr uint16_t kTcpReadMax = 2048;

uint64_t now(const TcpModem& m) {
  return line_clock_ms(m.now_ms);
}

void answer(TcpModem& m, const char* text) {
  m.pending += text;
}

// The common way back to the command state from any phase. The pending text is left alone, so an
// answer that was not read yet survives the end of the connection.
void close_socket(TcpModem& m) {
  if (m.fd >= 0) ::close(m.fd);
  m.fd = -1;
  tcp_lookup_abandon(m.lookup);  // a lookup under way is no longer wanted
  m.phase = TcpPhase::Command;
}

// The connection ended or failed: back to the command state with the answer.
void drop(TcpModem& m, const char* text) {
  close_socket(m);
  answer(m, text);
}

bool all_dial_digits(const char* s) {
  for (; *s; ++s)
    if (!std::isdigit(static_cast<unsigned char>(*s)) && !std::strchr(" ,W*#", *s)) return false;
  return true;
}

// The reason is a prefix that ends in a space or a colon and space; the target noted by dial
// completes it. The flag tells the shell that there is a new text to show.
void fail(TcpModem& m, const char* answer_text, const std::string& reason) {
  drop(m, answer_text);
  m.failure = reason + m.target;
  m.failure_new = true;
}

// "host:port", an IPv6 address in brackets.
std::string target_text(const std::string& host, uint16_t port) {
  // The brackets keep the port apart from the address: "::1" with port 23 becomes "[::1]:23".
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// A non-blocking connect to the first address that takes one.
void start_connect(TcpModem& m, const std::vector<TcpAddress>& addresses) {
  bool refused = false;
  for (const TcpAddress& a : addresses) {
    int fd = ::socket(a.family, a.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.protocol);
    if (fd < 0) continue;
    const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length);
    // EINPROGRESS is the normal result of a non-blocking connect. One that succeeds at once also
    // goes through Connecting, so watch_connect is the one place that answers CONNECT.
    if (r == 0 || errno == EINPROGRESS) {
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      m.fd = fd;
      m.phase = TcpPhase::Connecting;
      return;
    }
    // This must be read before close, which may change errno. The flag ends up describing the last
    // connect tried, and that decides between BUSY and NO CARRIER.
    refused = errno == ECONNREFUSED;
    ::close(fd);
  }
  if (refused)
    fail(m, "\r\nBUSY\r\n", "Verbindung abgelehnt: ");
  else
    fail(m, "\r\nNO CARRIER\r\n", "Keine Verbindung zu ");
}

void dial(Transport& t, TcpModem& m, const char* dial_string) {
  std::string host;
  uint16_t port = 0;
  if (!tcp_dial_target(dial_string, t.settings.tcp.host, t.settings.tcp.port, host, port)) {
    answer(m, "\r\nNO CARRIER\r\n");
    return;
  }
  m.failure.clear();
  m.failure_new = false;
  // Noted before the lookup starts, because a failure of any later step puts it in its message.
  m.target = target_text(host, port);
  // Even a numeric address, resolved by the time this returns, is picked up by a later
  // watch_lookup, so both kinds of target take the same path.
  tcp_lookup_start(m.lookup, host, port, m.resolve);
  m.phase = TcpPhase::Resolving;
  m.dial_started_ms = now(m);
}

// A complete command line.
void command_line(Transport& t, TcpModem& m) {
  // There is room for the zero because command_bytes stops storing one place before the end of the
  // array.
  m.line[m.line_length] = 0;
  const char* line = m.line;
  // Only the length is reset. The text stays in the array, and the pointer to it remains valid
  // while the dial string is read.
  m.line_length = 0;
  if (!*line) return;
  if (!std::strncmp(line, "ATD", 3)) {
    const char* target = line + 3;
    // At most one mode letter is skipped: "ATDTHOST:23" leaves "HOST:23".
    if (*target == 'T' || *target == 'P') ++target;
    dial(t, m, target);
  } else if (!std::strncmp(line, "AT", 2)) {
    answer(m, "\r\nOK\r\n");
  } else {
    answer(m, "\r\nERROR\r\n");
  }
}

// Offline: the bytes are echoed and read as command lines.
void command_bytes(Transport& t, TcpModem& m, const uint8_t* bytes, uint16_t count) {
  // The whole block is echoed first, so the echo is read before the answer to a command in it.
  // Characters outside the set accepted below are echoed but not stored: "at dt host" is assembled
  // as "ATDTHOST".
  m.pending.append(reinterpret_cast<const char*>(bytes), count);
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t c = bytes[i];
    // Backspace removes the last stored character, form feed the whole line, and carriage return
    // runs it.
    if (c == 0x08) {
      if (m.line_length) --m.line_length;
    } else if (c == 0x0C) {
      m.line_length = 0;
    } else if (c == 0x0D) {
      command_line(t, m);
      if (m.phase != TcpPhase::Command) return;  // the rest is dropped while dialling
    } else if (std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '_' || c == '[' ||
               c == ']') {
      // Letters, digits, and what host names and addresses need.
      if (m.line_length < sizeof m.line - 1)
        m.line[m.line_length++] = static_cast<char>(std::toupper(c));
    }
  }
}

// A socket becomes writable when its connect has ended, whether well or badly; SO_ERROR tells
// which. The zero timeout makes this a mere look, so an unfinished connect is left for the next
// tick.
void watch_connect(TcpModem& m) {
  pollfd p{m.fd, POLLOUT, 0};
  if (::poll(&p, 1, 0) > 0) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) {
      m.phase = TcpPhase::Connected;
      answer(m, "\r\nCONNECT\r\n");
    } else if (error == ECONNREFUSED) {
      fail(m, "\r\nBUSY\r\n", "Verbindung abgelehnt: ");
    } else {
      fail(m, "\r\nNO CARRIER\r\n", "Keine Verbindung zu ");
    }
  }
}

// The worker's answer, looked at from the tick.
void watch_lookup(TcpModem& m) {
  std::vector<TcpAddress> addresses;
  // Pending changes nothing, and the next tick asks again.
  switch (tcp_lookup_poll(m.lookup, addresses)) {
    case TcpLookupState::Found: start_connect(m, addresses); break;
    case TcpLookupState::NotFound: fail(m, "\r\nNO CARRIER\r\n", "Rechner nicht gefunden: "); break;
    default: break;
  }
}

// The lookup and the connect together get the answer time of a modem.
void watch_dial(TcpModem& m) {
  // These are separate tests, so a lookup that finishes now has its connect checked in the same
  // tick. The timeout comes last: a connection completed in this tick counts even if the time has
  // just run out.
  if (m.phase == TcpPhase::Resolving) watch_lookup(m);
  if (m.phase == TcpPhase::Connecting) watch_connect(m);
  if ((m.phase == TcpPhase::Resolving || m.phase == TcpPhase::Connecting) &&
      now(m) - m.dial_started_ms >= m.answer_timeout_ms)
    fail(m, "\r\nNO ANSWER\r\n", "Keine Antwort von ");
}

// Opening contacts no server; that waits for an ATD. Leftovers of an earlier session are cleared
// so that they do not appear in the new one.
uint8_t tcp_open(Transport&, void* self) {
  auto& m = *static_cast<TcpModem*>(self);
  close_socket(m);
  m.pending.clear();
  m.pending_position = 0;
  m.line_length = 0;
  return kLayer2Nul;  // the servers send plain CEPT
}

bool tcp_close(Transport&, void* self) {
  auto& m = *static_cast<TcpModem*>(self);
  close_socket(m);
  m.pending.clear();
  m.pending_position = 0;
  return true;
}

// Also cancels a dial under way. In the command state there is nothing to end, and no answer is
// given.
bool tcp_hang_up(Transport&, void* self) {
  auto& m = *static_cast<TcpModem*>(self);
  if (m.phase != TcpPhase::Command) drop(m, "\r\nNO CARRIER\r\n");
  return true;
}

void tcp_poll(Transport& t, void* self) {
  auto& m = *static_cast<TcpModem*>(self);
  // Runs before the status word is built, since it may bring up the connection or add an answer
  // that the bits must show.
  watch_dial(m);
  t.status = kStatusIdle | kStatusDsr;
  if (m.phase == TcpPhase::Connected) {
    t.status |= kStatusDcd;
    pollfd p{m.fd, POLLIN, 0};
    // A hang-up or error counts as data ready, so that a read follows; recv then reports the end
    // and the connection is dropped.
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)))
      t.status |= kStatusDataReady;
  }
  if (m.pending_position < m.pending.size()) t.status |= kStatusDataReady;
}

uint16_t tcp_read(Transport& t, void* self, LineBlock& block) {
  auto& m = *static_cast<TcpModem*>(self);
  size_t room = static_cast<size_t>(block.limit - block.position);
  if (room > kTcpReadMax) room = kTcpReadMax;
  uint8_t* to = block.data() + block.position;
  size_t n = 0;
  // Modem text goes first, so CONNECT is read before the server's first bytes. One call returns
  // either text or socket data, not both.
  if (m.pending_position < m.pending.size()) {
    n = std::min(room, m.pending.size() - m.pending_position);
    std::memcpy(to, m.pending.data() + m.pending_position, n);
    m.pending_position += n;
    if (m.pending_position == m.pending.size()) {
      m.pending.clear();
      m.pending_position = 0;
    }
  } else if (m.phase == TcpPhase::Connected) {
    // The block must have room left: a recv of zero bytes returns 0, which is taken below as the
    // end of the connection.
    ssize_t got = ::recv(m.fd, to, room, MSG_DONTWAIT);
    if (got > 0) {
      n = static_cast<size_t>(got);
    } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      drop(m, "\r\nNO CARRIER\r\n");  // the server closed the connection
    }
  }
  block.position = static_cast<uint16_t>(block.position + n);
  // More data may still wait in the socket; the next tcp_poll looks and sets the bit again.
  if (m.pending_position >= m.pending.size()) t.status &= static_cast<uint16_t>(~kStatusDataReady);
  return static_cast<uint16_t>(n);
}

uint16_t tcp_write(Transport& t, void* self, LineBlock& block) {
  auto& m = *static_cast<TcpModem*>(self);
  const uint16_t count = block.remaining();
  const uint8_t* from = block.data() + block.position;
  if (m.phase == TcpPhase::Connected) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the process.
    ssize_t sent = ::send(m.fd, from, count, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0) {
      // Returning 0 with the position unchanged keeps the bytes in the block for another try.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
      drop(m, "\r\nNO CARRIER\r\n");
      // The connection is gone, so the rest of the block is reported as written and not offered
      // again.
      block.position = block.limit;
      return count;
    }
    block.position = static_cast<uint16_t>(block.position + sent);
    return static_cast<uint16_t>(sent);
  }
  if (m.phase == TcpPhase::Command) command_bytes(t, m, from, count);
  block.position = block.limit;  // while dialling, input is dropped
  return count;
}

}  // namespace

// The outputs may already be changed when the result is false, so callers must not use them then.
// Without a port in the string the configured one applies.
bool tcp_dial_target(const char* dial, const char* host, uint16_t port, std::string& out_host,
                     uint16_t& out_port) {
  while (*dial == ' ') ++dial;
  if (all_dial_digits(dial)) {
    out_host = host;
    out_port = port;
    return !out_host.empty();
  }
  std::string target = dial;
  out_port = port;
  // "[v6 address]:port", "host:port", or a host alone.
  std::string::size_type colon = std::string::npos;
  // The string has at least one character here, since an empty one was taken as digits above.
  if (target[0] == '[') {
    std::string::size_type close = target.find(']');
    if (close == std::string::npos) return false;
    if (close + 1 < target.size()) {
      if (target[close + 1] != ':') return false;
      colon = close + 1;
    }
    // For "[::1]:23" the closing bracket is at 4, so the three characters from 1 are the host and
    // the colon is at 5.
    out_host = target.substr(1, close - 1);
  } else {
    colon = target.find(':');
    if (colon != std::string::npos && target.find(':', colon + 1) != std::string::npos)
      colon = std::string::npos;  // an IPv6 address without brackets
    // Without a usable colon the count is npos, and the whole string is the host.
    out_host = target.substr(0, colon);
  }
  if (colon != std::string::npos) {
    const std::string digits = target.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, 10);
    if (value == 0 || value > 65535) return false;
    out_port = static_cast<uint16_t>(value);
  }
  // Command lines are stored in capitals, so the name is brought back to lower case.
  for (char& c : out_host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return !out_host.empty();
}

const LineDriverOps kTcpModemDriver = {"TCP",    tcp_open, tcp_close, tcp_hang_up,
                                       tcp_poll, tcp_read, tcp_write};

}  // namespace zeti
