// The TCP driver: a videotex server on the internet reached like a modem. While no
// connection is up it behaves like a Hayes modem: what is written is echoed and read
// as command lines; "AT..." is answered "OK", anything else "ERROR", and "ATD" dials:
// a dial string of digits connects to the configured HOST:PORT, a host name or
// "host:port" connects there instead (a T or P right after ATD is the dial mode and
// is skipped). The name is looked up on a worker thread and the connection made
// without blocking, both watched from poll_status: "CONNECT" and DCD when it is up;
// "BUSY" when refused; "NO ANSWER" after 30 seconds; "NO CARRIER" when the name is
// unknown, the connection fails or the peer closes. A failed dial also leaves its
// German reason, naming host and port, for the status line. The servers send plain
// CEPT, so the driver opens with layer 3 (NUL).
#pragma once

#include <cstdint>
#include <string>

#include "transport/line_clock.h"
#include "transport/line_driver.h"
#include "transport/tcp_lookup.h"

namespace zeti {

enum class TcpPhase : uint8_t { Command, Resolving, Connecting, Connected };

struct TcpModem {
  int fd = -1;
  TcpPhase phase = TcpPhase::Command;
  std::string pending;  // echo and modem answers waiting to be read
  size_t pending_position = 0;
  char line[128] = {};  // the command line being assembled
  uint8_t line_length = 0;
  uint64_t dial_started_ms = 0;
  uint32_t answer_timeout_ms = 30000;
  LineClock now_ms = nullptr;     // the clock; null: the monotonic clock
  TcpResolver resolve = nullptr;  // the name lookup; null: the system's resolver
  TcpLookup lookup;
  std::string target;  // "host:port" of the dial under way, for messages
  uint16_t target_port = 0;
  // Why the last dial failed, German ("Rechner nicht gefunden: host:port"); empty
  // while none failed. `failure_new` until the shell has shown it.
  std::string failure;
  bool failure_new = false;
};

extern const LineDriverOps kTcpModemDriver;

// Host and port of a dial string ("ATD" and the dial mode removed). Digits only give
// the configured host and port. False when the string names no usable target.
bool tcp_dial_target(const char* dial, const char* host, uint16_t port, std::string& out_host,
                     uint16_t& out_port);

}  // namespace zeti
