/*
 * Reads a steady timer for measuring intervals and the system's calendar clock for the local date
 * and time.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace zeti {

uint32_t SystemClock::milliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Cut to 32 bits, the count wraps after about 49.7 days.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

DateTime SystemClock::local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  DateTime d;
  d.day = static_cast<uint8_t>(tm.tm_mday);
  d.month = static_cast<uint8_t>(tm.tm_mon + 1);
  d.year = static_cast<uint16_t>(tm.tm_year + 1900);
  d.hour = static_cast<uint8_t>(tm.tm_hour);
  d.minute = static_cast<uint8_t>(tm.tm_min);
  // A leap second may be reported as 60 and is held at 59.
  d.second = static_cast<uint8_t>(std::min(tm.tm_sec, 59));
  return d;
}

}  // namespace zeti
