// The 16-bit line status word: the modem-status byte in the low half and the
// line-status byte in the high half, as a serial port reports them. "Online" means
// the DCD bit. Drivers without such signals start each poll from kStatusIdle.
#pragma once

#include <cstdint>

namespace zeti {

enum LineStatusBit : uint16_t {
  kStatusCts = 0x0010,
  kStatusDsr = 0x0020,        // the line is open
  kStatusRing = 0x0040,       // ring since the last poll
  kStatusDcd = 0x0080,        // the connection is up
  kStatusDataReady = 0x0100,  // the driver has received data; read only while set
  kStatusOverrun = 0x0200,
  kStatusParity = 0x0400,
  kStatusFraming = 0x0800,
  kStatusBreak = 0x1000,
  kStatusHoldingEmpty = 0x2000,  // clear while more than one byte was just written
  kStatusTransmitterEmpty = 0x4000,
};

constexpr uint16_t kStatusIdle = kStatusHoldingEmpty | kStatusTransmitterEmpty;

inline bool status_online(uint16_t status) {
  return (status & kStatusDcd) != 0;
}

}  // namespace zeti
