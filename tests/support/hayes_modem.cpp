#include "support/hayes_modem.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace zeti_test {

namespace {

uint64_t now_ms() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

HayesModem::HayesModem() {
  master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
  if (const char* name = ::ptsname(master)) device = name;
  last_byte_ms_ = now_ms();
}

HayesModem::~HayesModem() {
  if (master >= 0) ::close(master);
}

bool HayesModem::heard(std::string_view event) const {
  for (const std::string& e : events)
    if (e == event) return true;
  return false;
}

void HayesModem::send(std::string_view bytes) {
  out_ += bytes;
  flush();
}

// As much as the pty takes now; the rest at the next poll, as a modem's buffer.
void HayesModem::flush() {
  size_t done = 0;
  while (master >= 0 && done < out_.size()) {
    const ssize_t n = ::write(master, out_.data() + done, out_.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  out_.erase(0, done);
}

void HayesModem::drop_call(const char* reason) {
  events.push_back(reason);
  carrier = data_mode = false;
  pluses_ = 0;
  send("\r\nNO CARRIER\r\n");
}

void HayesModem::remote_hang_up() {
  drop_call("remote hang-up");
}

void HayesModem::vanish() {
  events.push_back("vanished");
  if (master >= 0) ::close(master);
  out_.clear();
  master = -1;  // no lines to read any more: the driver finds out by reading
}

void HayesModem::command_line() {
  std::string l = line;
  line.clear();
  for (char& c : l) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (l.empty()) return;
  events.push_back(l);
  if (l.rfind("AT", 0) != 0) return;  // a modem ignores what is no command
  if (l.rfind("ATD", 0) == 0 && garbage) {
    send("\r\n" + connect_text + "\r\n");
    return;
  }
  if (l.rfind("ATD", 0) == 0) {
    carrier = true;  // the carrier is up before the result says so
    send("\r\n" + connect_text + "\r\n");
    events.push_back(connect_text);
    data_mode = true;
    last_byte_ms_ = now_ms();
    if (answered) answered(*this);
    return;
  }
  if (l.find('H') != std::string::npos && carrier) {
    carrier = false;
    events.push_back("hung up");
  }
  send("\r\nOK\r\n");
}

void HayesModem::command_byte(char c) {
  send(std::string_view(&c, 1));  // echo
  if (c == '\r')
    command_line();
  else if (c == '\b') {
    if (!line.empty()) line.pop_back();
  } else if (c != '\n' && line.size() < 80) {
    line += c;
  }
}

// "+++" counts as the escape only after a silence, and only when a silence follows;
// pluses that turn out to be data go to the centre after all.
void HayesModem::data_bytes(std::string_view bytes, uint64_t now) {
  std::string data;
  for (char c : bytes) {
    if (c == '+' && pluses_ < 3 && (pluses_ > 0 || now - last_byte_ms_ >= guard_ms)) {
      if (pluses_++ == 0) plus_ms_ = now;
      continue;
    }
    data.append(static_cast<size_t>(pluses_), '+');
    pluses_ = 0;
    data += c;
  }
  if (!data.empty() && centre) centre(*this, data);
}

void HayesModem::poll() {
  if (master < 0) return;
  flush();
  termios tio{};
  if (::tcgetattr(master, &tio) == 0) {  // the slave's settings, seen from the master
    const bool on = cfgetospeed(&tio) != B0;
    if (dtr && !on) {
      events.push_back("DTR dropped");
      if (carrier) drop_call("DTR hang-up");
    }
    if (!dtr && on) events.push_back("DTR raised");
    dtr = on;
  }
  const uint64_t now = now_ms();
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(master, buffer, sizeof buffer)) > 0) {
    const std::string_view bytes(buffer, static_cast<size_t>(n));
    if (data_mode) {
      data_bytes(bytes, now);
    } else {
      for (char c : bytes) command_byte(c);
    }
    last_byte_ms_ = now;
  }
  if (data_mode && pluses_ == 3 && now - last_byte_ms_ >= guard_ms) {
    pluses_ = 0;
    data_mode = false;
    events.push_back("+++");
    send("\r\nOK\r\n");
  }
}

int hayes_modem_lines(int, void* modem) {
  const auto& m = *static_cast<const HayesModem*>(modem);
  if (m.master < 0) return -1;
  return TIOCM_DSR | TIOCM_CTS | (m.carrier ? TIOCM_CAR : 0);
}

}  // namespace zeti_test
