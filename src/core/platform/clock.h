// The clock the shell paces itself by: milliseconds of a steady timer and the local
// date and time. SystemClock reads the system's; tests set a fake one.
#pragma once

#include <cstdint>

#include "calendar/date_time.h"

namespace zeti {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t milliseconds() = 0;  // a steady count, wrapping
  virtual DateTime local_time() = 0;
};

class SystemClock final : public Clock {
 public:
  uint32_t milliseconds() override;
  DateTime local_time() override;
};

}  // namespace zeti
