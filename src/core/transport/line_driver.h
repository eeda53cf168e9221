// A line driver is a table of operations over its own record. The transport keeps
// one entry per DRIVER number; numbers without a driver get the table that does
// nothing. A test may put its own table into a slot before line_open.
#pragma once

#include <cstdint>

#include "transport/line_block.h"

namespace zeti {

struct Transport;

struct LineDriverOps {
  const char* name;
  // Opens the device: the layer-2 number to use (1 BIH, 2 LY2, 3 NUL), 0 on failure.
  uint8_t (*open)(Transport& t, void* self);
  // Closes the device; always succeeds.
  bool (*close)(Transport& t, void* self);
  // Ends the connection if one is up.
  bool (*hang_up)(Transport& t, void* self);
  // Refreshes t.status.
  void (*poll_status)(Transport& t, void* self);
  // Appends at most limit - position received bytes at position and advances it;
  // clears the data-ready bit when no more data waits. Returns the count.
  uint16_t (*read)(Transport& t, void* self, LineBlock& block);
  // Sends bytes from position towards limit and advances position by the number
  // accepted, which may be fewer than offered. Returns it.
  uint16_t (*write)(Transport& t, void* self, LineBlock& block);
};

struct LineDriver {
  const LineDriverOps* ops;
  void* self;
};

// The table of a number without a driver: open gives layer 0, the rest does nothing.
extern const LineDriverOps kNoLineDriver;

}  // namespace zeti
