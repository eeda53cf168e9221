// The log-file driver: a recorded stream of received bytes played back through
// layer 2 and the decoder as if the centre sent it. The file may begin with "LY2\0"
// (LY2 blocks) or "BIH\0" (BIH frames without sizes); otherwise all of it is plain
// data. While the file lasts the line is online. Playback stops at each page end
// (SUB) until a TER is written, unless SKIP_DCT is set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "transport/line_driver.h"
#include "transport/transport_settings.h"

namespace zeti {

struct LogFileDriver {
  int fd = -1;  // the open recording, -1 for none
};

constexpr uint16_t kLogFileReadSize = 128;

extern const LineDriverOps kLogFileDriver;

// The layer 2 a recording's first `n` bytes name: LY2 or BIH for their 4-byte header,
// otherwise NUL (plain data, nothing to skip).
Layer2Number recording_layer(const uint8_t* header, size_t n);

}  // namespace zeti
