// Driver 2, "FOSSIL": a serial port, or an ISDN adapter that behaves like one, through
// the functions of a FOSSIL driver (fossil_functions.h). The settings of section FOSSIL
// choose the port and the line; a driver with the ISDN extension reports every
// received message's size into the message size ring and the line speaks BIH, any
// other speaks LY2 (BIH too when ISDN is set by hand, then without sizes).
//
// The driver keeps three buffers as a FOSSIL driver in real-mode memory needs them:
// the information record (19 bytes) from the first search, the receive and the send
// buffer (2050 bytes, data from byte 2, at most 2048 bytes a transfer) from the first
// open, all freed by close. `memory_budget` lets a test make them fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog_host.h"
#include "transport/fossil_functions.h"
#include "transport/line_clock.h"
#include "transport/line_driver.h"
#include "transport/transport_settings.h"

namespace zeti {

constexpr uint16_t kFossilBufferSize = 2050;
constexpr uint16_t kFossilTransferMax = 2048;

// The fields of the driver information record the program uses.
struct FossilInfo {
  uint8_t fossil_revision = 0;  // byte 2
  uint8_t driver_revision = 0;  // byte 3
  uint16_t receive_size = 0;    // byte 8
  uint16_t transmit_size = 0;   // byte 12
  uint8_t line_parameters = 0;  // byte 18: bits 7 to 5 the rate's code
  std::string identification;
};

struct FossilPort {
  FossilFunctions* functions = nullptr;  // null: no FOSSIL driver on this system
  DialogHost* host = nullptr;            // the messages of open; none without
  bool open = false;
  bool extension = false;      // the last search found the ISDN extension
  std::string identification;  // the driver's text, from the last search
  std::vector<uint8_t> info_buffer, receive_buffer, send_buffer;  // empty: not allocated
  int32_t memory_budget = -1;  // bytes that may still be allocated; negative: no limit
  // The hang-up: DTR is low until this time.
  bool dtr_low = false;
  uint64_t dtr_raise_ms = 0;
  uint32_t dtr_low_ms = 500;
  LineClock now_ms = nullptr;  // the clock; null: the monotonic clock
};

extern const LineDriverOps kFossilDriver;

// The driver search: function 0x04, the information record, the ISDN query (which
// sets `ISDN` and the extension flag). Messages go to `host` when it is given; t.open_error
// names the failure. True when a FOSSIL driver serves the port.
bool fossil_search(Transport& t, FossilPort& p, DialogHost* host);

// The information record as read by the last search.
FossilInfo fossil_info(const FossilPort& p);

// The line parameter byte of function 0x00 for the settings.
uint8_t fossil_line_byte(const FossilSettings& s);
// The rate bits 7 to 5 of a line parameter byte name ("2400" for 0xA3).
const char* fossil_baud_name(uint8_t parameters);

}  // namespace zeti
