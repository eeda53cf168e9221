// Dates and times as the program counts them: timestamps in seconds since 1 January
// 1980, day numbers (day 0 is 1 January 1980), weekdays, and the texts of the status
// line's date and time fields.
#pragma once

#include <cstdint>
#include <string>

namespace zeti {

struct DateTime {
  uint8_t day = 1, month = 1;  // 1-31, 1-12
  uint16_t year = 1980;        // 1980-2115
  uint8_t hour = 0, minute = 0, second = 0;
};

// Days since 1 January 1980. A year below 1980 counts as 1980 + year up to 135, else
// as 2115.
uint32_t day_number(const DateTime& d);
// day_number * 86400 + the time of day (hour limited to 23, minute and second to 59).
uint32_t timestamp_of(const DateTime& d);
DateTime datetime_from_timestamp(uint32_t seconds);
// 0 Monday to 6 Sunday.
int weekday_of(const DateTime& d);

std::string format_date(const DateTime& d);  // "%02d.%02d.%04d"
std::string format_time(const DateTime& d);  // "%02d:%02d:%02d"

}  // namespace zeti
