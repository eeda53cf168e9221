/*
 * Converts between dates, day numbers counted from 1 January of kFirstYear and timestamps in
 * seconds, and turns dates and times into text and back. day_number and date_from_day_number form
 * the pair on which day arithmetic, timestamps and weekdays rest. The conversions to numbers clamp
 * fields that are out of range instead of reporting an error.
 */
#include "calendar/date_time.h"

#include <algorithm>
#include <cstdio>

namespace zeti {

namespace {

constexpr uint16_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Gregorian: 2100 is the one year of the range that is divisible by 4 and not a leap
// year.
bool leap(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

uint32_t days_before_month(int month, int year) {
  return kDaysBefore[month - 1] + (month > 2 && leap(year) ? 1u : 0u);
}

uint32_t days_before_year(int year) {
  uint32_t days = 0;
  for (int y = kFirstYear; y < year; ++y) days += static_cast<uint32_t>(days_in_year(y));
  return days;
}

// Monday is 0, as in weekday_of; index 7, the holiday, never comes from there.
constexpr const char* kDayTypeNames[8] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                          "Freitag", "Samstag",  "Sonntag",  "Feiertag"};

}  // namespace

// Small values count from kFirstYear, so 5 means kFirstYear + 5; negative years and those between
// the two ranges become kLastYear.
int calendar_year(int year) {
  if (year >= kFirstYear) return std::min(year, kLastYear);
  return year >= 0 && year <= kLastYear - kFirstYear ? kFirstYear + year : kLastYear;
}

int days_in_year(int year) {
  return leap(year) ? 366 : 365;
}

int days_in_month(int month, int year) {
  month = std::clamp(month, 1, 12);
  // December has no following month in the table, so the year's length serves as the next start:
  // 365 - 334 = 31.
  const uint32_t next =
      month == 12 ? static_cast<uint32_t>(days_in_year(year)) : days_before_month(month + 1, year);
  return static_cast<int>(next - days_before_month(month, year));
}

// Counts from 0: 1 March of a leap year gives 59 + 1 + 1 - 1 = 60.
int day_of_year(const DateTime& d) {
  const int year = calendar_year(d.year);
  const int month = std::clamp<int>(d.month, 1, 12);
  return static_cast<int>(days_before_month(month, year)) + std::clamp<int>(d.day, 1, 31) - 1;
}

uint32_t day_number(const DateTime& d) {
  return days_before_year(calendar_year(d.year)) + static_cast<uint32_t>(day_of_year(d));
}

DateTime date_from_day_number(uint32_t days) {
  DateTime d;
  int year = kFirstYear;
  while (year < kLastYear && days >= static_cast<uint32_t>(days_in_year(year))) {
    days -= static_cast<uint32_t>(days_in_year(year));
    ++year;
  }
  // The loop stops at kLastYear, so later day numbers end on its 31 December.
  days = std::min<uint32_t>(days, static_cast<uint32_t>(days_in_year(year) - 1));
  d.year = static_cast<uint16_t>(year);
  // Searches backwards for the month that holds the day: 59 in a common year stops at March, day
  // 1.
  int month = 12;
  while (month > 1 && days < days_before_month(month, year)) --month;
  d.month = static_cast<uint8_t>(month);
  d.day = static_cast<uint8_t>(days - days_before_month(month, year) + 1);
  return d;
}

DateTime add_days(const DateTime& d, int n) {
  // Signed 64-bit arithmetic lets a negative result clamp to day 0 instead of wrapping round.
  const int64_t last = day_number({31, 12, kLastYear});
  const int64_t number = std::clamp<int64_t>(int64_t{day_number(d)} + n, 0, last);
  DateTime r = date_from_day_number(static_cast<uint32_t>(number));
  r.hour = d.hour;
  r.minute = d.minute;
  r.second = d.second;
  return r;
}

uint32_t timestamp_of(const DateTime& d) {
  return day_number(d) * 86400u + std::min<uint32_t>(d.hour, 23) * 3600u +
         std::min<uint32_t>(d.minute, 59) * 60u + std::min<uint32_t>(d.second, 59);
}

DateTime datetime_from_timestamp(uint32_t seconds) {
  DateTime d = date_from_day_number(seconds / 86400);
  const uint32_t time = seconds % 86400;
  d.hour = static_cast<uint8_t>(time / 3600);
  d.minute = static_cast<uint8_t>(time / 60 % 60);
  d.second = static_cast<uint8_t>(time % 60);
  return d;
}

int weekday_of(const DateTime& d) {
  // The 1 makes day 0 a Tuesday.
  return static_cast<int>((day_number(d) + 1) % 7);
}

const char* day_type_name(int type) {
  return type >= 0 && type < 8 ? kDayTypeNames[type] : "";
}

std::string format_date(const DateTime& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

std::string format_time(const DateTime& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", d.hour, d.minute, d.second);
  return text;
}

DateTime parse_time(std::string_view input) {
  // Digits overwrite this template from the left and other characters are skipped, so "1230" gives
  // 12:30:00 and empty input midnight.
  char text[9] = "00:00:00";
  size_t at = 0;
  for (char c : input) {
    if (at >= 8) break;
    if (c < '0' || c > '9') continue;
    text[at++] = c;
    if (at == 2 || at == 5) ++at;  // past the colon
  }
  unsigned hour = 0, minute = 0, second = 0;
  std::sscanf(text, "%u:%u:%u", &hour, &minute, &second);
  DateTime d;
  // Excess values wrap: hour 24 becomes 0, minute 75 becomes 15.
  d.hour = static_cast<uint8_t>(hour % 24);
  d.minute = static_cast<uint8_t>(minute % 60);
  d.second = static_cast<uint8_t>(second % 60);
  return d;
}

}  // namespace zeti
