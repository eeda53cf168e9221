// Dates and times as the program counts them: timestamps in seconds since 1 January
// 1980, day numbers (day 0 is 1 January 1980), weekdays, and the texts of the status
// line's date and time fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeti {

struct DateTime {
  uint8_t day = 1, month = 1;  // 1-31, 1-12
  uint16_t year = 1980;        // 1980-2115
  uint8_t hour = 0, minute = 0, second = 0;
};

constexpr int kFirstYear = 1980, kLastYear = 2115;

// The year as the calendar takes it: a year below 1980 counts as 1980 + year up to
// 135, else as 2115; years after 2115 as 2115.
int calendar_year(int year);
int days_in_year(int year);
int days_in_month(int month, int year);  // month 1 to 12

// Days since 1 January 1980 (the year taken by calendar_year), by the Gregorian
// calendar.
uint32_t day_number(const DateTime& d);
// 0 for 1 January.
int day_of_year(const DateTime& d);
// The date of a day number; numbers beyond 31 December 2115 give that day.
DateTime date_from_day_number(uint32_t number);
// The date n days later (earlier for n < 0), kept within 1980 to 2115; the time stays.
DateTime add_days(const DateTime& d, int n);
// day_number * 86400 + the time of day (hour limited to 23, minute and second to 59).
uint32_t timestamp_of(const DateTime& d);
DateTime datetime_from_timestamp(uint32_t seconds);
// 0 Monday to 6 Sunday.
int weekday_of(const DateTime& d);
// "Montag" to "Sonntag" for 0 to 6, "Feiertag" for 7 (the holiday day type).
const char* day_type_name(int type);

std::string format_date(const DateTime& d);  // "%02d.%02d.%04d"
std::string format_time(const DateTime& d);  // "%02d:%02d:%02d"

// A typed time: only its digits count, two each for hour, minute and second, in that
// order; missing digits are zeros. Hour mod 24, minute and second mod 60, so "8"
// reads as 08:00:00, "0830" as 08:30:00, "8:30" as 83:00:00 = 11:00:00. The result
// has only the time fields set.
DateTime parse_time(std::string_view text);

}  // namespace zeti
