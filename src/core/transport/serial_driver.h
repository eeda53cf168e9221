// Driver 1, "COMM": a modem on a serial device through POSIX termios. `DEVICE` names
// the device (/dev/ttyUSB0, /dev/ttyACM0, a pty); without it `PORT` n is "COM n",
// the device /dev/ttyS(n-1). The device is opened without blocking, locked with
// flock and TIOCEXCL so that no second program shares the modem, and set raw with
// the section's rate, parity, data and stop bits, both flow controls off and the
// carrier ignored by the kernel (CLOCAL): the driver watches the carrier itself.
//
// Status per poll, from TIOCMGET and, where the device counts them, TIOCGICOUNT:
// CTS follows its line when it changed; RI is set for the one poll after a ring; a
// carrier change sets DCD to the shell's dialling flag (so a carrier that comes up
// while dialling brings the line online and any other change takes it offline); the
// error counters set the overrun, parity, framing and break bits for one poll. A
// device without modem lines (a pty) reports no changes: DCD is then set by the
// connect script and cleared by the hang-up. The transmit bits show the writes since
// the previous poll.
//
// The hang-up drops DTR (and sets the rate 0, which drops it where TIOCMBIC does not
// reach) and raises it again from a later poll: a wait the tick advances. A device
// that goes away (EIO, ENXIO, end of file on a hung-up tty) is closed at once; the
// line goes offline with a German message for the status line. Bytes read before
// stay in the queues.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transport/line_clock.h"
#include "transport/line_driver.h"
#include "transport/transport_settings.h"

namespace zeti {

// The modem lines as TIOCMGET gives them (TIOCM_CAR, TIOCM_DSR, TIOCM_CTS, TIOCM_RNG),
// -1 when the device has none.
using SerialLineReader = int (*)(int fd, void* context);

// The device's counters of line changes and errors, as far as it keeps them.
struct SerialCounters {
  int cts = 0, dsr = 0, ring = 0, dcd = 0;
  int frame = 0, overrun = 0, parity = 0, brk = 0, buffer_overrun = 0;
};

struct SerialPort {
  int fd = -1;
  std::string device;  // the device opened, for messages
  termios settings{};  // as set at open; restored when DTR is raised again
  uint16_t transmit_bits = 0x6000;
  int lines = -1;  // the modem lines at the previous poll; -1: none known
  bool counters_known = false;
  SerialCounters counters;
  // The hang-up: DTR is low until this time.
  bool dtr_low = false;
  uint64_t dtr_raise_ms = 0;
  uint32_t dtr_low_ms = 500;
  LineClock now_ms = nullptr;  // the clock; null: the monotonic clock
  // The modem lines; null: TIOCMGET. Tests read a simulated modem's lines here.
  SerialLineReader read_lines = nullptr;
  void* lines_context = nullptr;
  // Why the device was lost during a call, German; `failure_new` until shown.
  std::string failure;
  bool failure_new = false;
};

extern const LineDriverOps kSerialDriver;

// Opens `device` for a driver: read and write, non-blocking, locked (flock, then
// TIOCEXCL) and known to be a terminal; its present settings in `tio`. -1 with the
// German reason in `error` when it cannot be used.
int serial_device_open(const std::string& device, termios& tio, std::string& error);
// Releases a device serial_device_open gave; nothing for -1.
void serial_device_close(int fd);

// The raw settings: the section's rate (an index past the list keeps the one in
// `tio`), parity, data and stop bits; no flow control, no conversions, no echo.
void serial_make_raw(termios& tio, const SerialSettings& s);

// The device the settings name: DEVICE, else /dev/ttyS(PORT-1); empty for PORT 0.
std::string serial_device_path(const SerialSettings& s);

// What the user is told when the device cannot be used: the reason of `error` (an
// errno value) for `device`, German, with a hint where one helps (the dialout group).
std::string serial_open_message(int error, const std::string& device);

// The serial devices present below `dev` (ttyS* with a UART behind them as
// `sys_class_tty` tells, ttyUSB*, ttyACM*, serial/by-id/*), sorted.
std::vector<std::string> serial_devices_present(
    const std::string& dev = "/dev", const std::string& sys_class_tty = "/sys/class/tty");

}  // namespace zeti
