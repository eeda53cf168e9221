// The line as the macro interpreter and the scripts see it: the send operations, the
// line status word and the few line facts the scripts depend on. The shell connects
// it to the transport; tests put a scripted modem and centre behind it.
#pragma once

#include <cstdint>
#include <string_view>

namespace zeti {

// The DCD bit of the line status word: the line is "online".
constexpr uint16_t kLineDcd = 0x0080;

// Driver numbers the scripts treat specially.
constexpr uint8_t kLineDriverNone = 0;
constexpr uint8_t kLineDriverLogFile = 9;

class MacroLine {
 public:
  virtual ~MacroLine() = default;
  // Queues bytes as a text block; with `translate` the Windows characters become
  // their videotex codes.
  virtual void send_text(std::string_view bytes, bool translate) = 0;
  // Queues bytes unchanged.
  virtual void send_raw(std::string_view bytes) = 0;
  // The line status word (kLineDcd and the others).
  virtual uint16_t status() const = 0;
  // The modem has answered CONNECT: the line counts as online from now on.
  virtual void set_online() = 0;
  // The driver's hang-up (drops DTR on serial lines).
  virtual bool hang_up() = 0;
  // The DRIVER number of the open line.
  virtual uint8_t driver_number() const = 0;
  // DATEXJ: 1 when the line leads to the videotex service, 0 for other hosts.
  virtual uint8_t datexj() const = 0;
};

inline bool line_is_online(const MacroLine& line) {
  return (line.status() & kLineDcd) != 0;
}

}  // namespace zeti
