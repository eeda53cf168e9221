// The drivers' clock for their own time-outs and waits: monotonic milliseconds, or
// the clock a test put into the driver's record.
#pragma once

#include <chrono>
#include <cstdint>

namespace zeti {

using LineClock = uint64_t (*)();

inline uint64_t line_clock_ms(LineClock clock) {
  using namespace std::chrono;
  if (clock) return clock();
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace zeti
