// The functions of a FOSSIL driver the program uses, one call each, as the FOSSIL
// standard (revision 5) numbers them, for the port number given. Behind this
// interface sits a binding to a real serial device (FossilTermios) or, in tests, a
// scripted driver. The driver record of fossil_driver.h calls nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "transport/bih.h"

namespace zeti {

// What function 0x04 answers when a driver serves the port.
constexpr uint16_t kFossilSignature = 0x1954;
// What function 0x90 answers when the driver has the ISDN extension.
constexpr uint16_t kFossilIsdnSignature = 0x1969;
// The size of the driver information record of function 0x1B.
constexpr uint16_t kFossilInfoSize = 19;

class FossilFunctions {
 public:
  virtual ~FossilFunctions() = default;
  // 0x04: initialise the driver for the port; kFossilSignature when one serves it.
  virtual uint16_t initialise(int port) = 0;
  // 0x1B: the driver information record, at most `size` bytes into `record`.
  virtual void information(int port, uint8_t* record, uint16_t size) = 0;
  // The zero-terminated text the record's identification pointer names.
  virtual std::string identification(int port) = 0;
  // 0x90: kFossilIsdnSignature when the ISDN extension is present.
  virtual uint16_t isdn_query(int port) = 0;
  // 0x00: the line parameter byte (rate, parity, stop and data bits).
  virtual void set_line(int port, uint8_t parameters) = 0;
  // 0x90F0: the routine that records each received message's size in `ring`; null
  // removes it. The driver may call it between any two steps of the program.
  virtual void install_recorder(int port, MessageSizeRing* ring) = 0;
  // 0x03: line status in the high byte, modem status in the low byte.
  virtual uint16_t status(int port) = 0;
  // 0x18: reads at most `count` bytes without waiting; the count read.
  virtual uint16_t read(int port, uint8_t* to, uint16_t count) = 0;
  // 0x19: offers `count` bytes without waiting; the count taken.
  virtual uint16_t write(int port, const uint8_t* from, uint16_t count) = 0;
  // 0x06: DTR low (false) or high (true).
  virtual void set_dtr(int port, bool high) = 0;
  // 0x05: releases the port.
  virtual void release(int port) = 0;
  // The file descriptor that becomes readable when data arrives, -1 when there is none.
  virtual int wait_fd() const { return -1; }
  // Why the last initialise failed, German; empty when there is nothing to add.
  virtual std::string failure() const { return {}; }
};

}  // namespace zeti
