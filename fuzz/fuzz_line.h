// A line for the transport fuzz targets: the input is delivered in reads whose sizes
// come from the input itself, and everything written is dropped. The pump runs with
// a real decoder behind layer 2 until the input is used up.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "decoder/decoder.h"
#include "transport/transport.h"

namespace fuzz_line {

struct Line {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t read_size = 1;
};

inline Line& line_of(void* self) {
  return *static_cast<Line*>(self);
}

inline uint8_t open(zeti::Transport&, void*) {
  return zeti::kLayer2Nul;
}
inline bool done(zeti::Transport&, void*) {
  return true;
}
inline void poll(zeti::Transport& t, void* self) {
  t.status = zeti::kStatusIdle | zeti::kStatusDsr | zeti::kStatusDcd;
  if (line_of(self).size) t.status |= zeti::kStatusDataReady;
}
inline uint16_t read(zeti::Transport& t, void* self, zeti::LineBlock& b) {
  Line& l = line_of(self);
  size_t n = std::min({l.size, l.read_size, size_t(b.limit - b.position)});
  std::memcpy(b.data() + b.position, l.data, n);
  l.data += n;
  l.size -= n;
  b.position = static_cast<uint16_t>(b.position + n);
  if (!l.size) t.status &= static_cast<uint16_t>(~zeti::kStatusDataReady);
  return static_cast<uint16_t>(n);
}
inline uint16_t write(zeti::Transport&, void*, zeti::LineBlock& b) {
  uint16_t n = b.remaining();
  b.position = b.limit;
  return n;
}

inline const zeti::LineDriverOps kOps = {"FUZZ", open, done, done, poll, read, write};

// Runs the input through the pump with the given protocol. The first byte picks the
// read size; the caller may take more bytes off the front before.
inline void run(const uint8_t* data, size_t size, uint8_t layer2, zeti::Transport& t,
                zeti::Decoder& d) {
  if (size == 0) return;
  Line line;
  line.read_size = 1 + data[0] * 8u;
  line.data = data + 1;
  line.size = size - 1;
  t.drivers[zeti::kDriverComm] = {&kOps, &line};
  t.settings.line.driver = zeti::kDriverComm;
  zeti::line_open(t);
  t.layer2 = layer2;
  for (int guard = 0; guard < 100000 && (line.size || !t.received.empty()); ++guard) {
    zeti::pump_line(t);
    d.sub_count = 0;
    d.terminal_mode = d.requested_mode;
  }
  zeti::pump_line(t);
  zeti::line_close(t);
}

}  // namespace fuzz_line
