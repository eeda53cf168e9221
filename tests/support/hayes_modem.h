// A Hayes modem of our own on a pty pair, for the serial driver's tests: the terminal
// opens the pty's slave as its serial device, the modem reads and answers on the
// master. In command mode it echoes, answers "AT" lines "OK" and dials on "ATD"
// (raising its carrier, then "CONNECT 2400"); online it hands the terminal's bytes to
// the centre and leaves data mode on "+++" between two guard times, where "ATH" hangs
// up. A dropped DTR (the slave's rate set to 0) hangs up as a modem set to &D2 does.
// A pty has no modem lines: the driver reads the modem's through hayes_modem_lines.
// Polled from the test's loop; no threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zeti_test {

struct HayesModem {
  int master = -1;
  std::string device;  // the slave's path, for DEVICE
  bool carrier = false;
  bool data_mode = false;  // online and passing data (else command mode)
  bool dtr = true;
  std::string connect_text = "CONNECT 2400";
  // A modem that answers ATD with garbage: connect_text without a carrier.
  bool garbage = false;
  std::vector<std::string> events;  // what the modem heard and did, in order
  std::string line;                 // the command line being typed
  uint32_t guard_ms = 60;           // the escape's silence before and after "+++"
  // The call: when it comes up, and every byte the terminal sends online.
  std::function<void(HayesModem&)> answered;
  std::function<void(HayesModem&, std::string_view)> centre;

  HayesModem();
  ~HayesModem();
  HayesModem(const HayesModem&) = delete;
  HayesModem& operator=(const HayesModem&) = delete;

  void poll();
  void send(std::string_view bytes);  // to the terminal; what the pty cannot take waits
  bool sending() const { return !out_.empty(); }
  void remote_hang_up();  // the centre ends the call: NO CARRIER
  void vanish();          // the modem is unplugged: the master closed
  bool heard(std::string_view event) const;

 private:
  std::string out_;  // to the terminal, not yet taken by the pty
  uint64_t last_byte_ms_ = 0;
  uint64_t plus_ms_ = 0;
  int pluses_ = 0;
  void command_byte(char c);
  void command_line();
  void data_bytes(std::string_view bytes, uint64_t now);
  void drop_call(const char* reason);
  void flush();
};

// The modem lines of the HayesModem at `modem` in TIOCMGET's bits (the driver's seam).
int hayes_modem_lines(int fd, void* modem);

}  // namespace zeti_test
