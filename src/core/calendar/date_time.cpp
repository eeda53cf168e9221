#include "calendar/date_time.h"

#include <algorithm>
#include <cstdio>

namespace zeti {

namespace {

constexpr uint16_t kFirstYear = 1980, kLastYear = 2115;
constexpr uint16_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool leap(int year) {
  return year % 4 == 0;
}  // true for every year of the range

int normal_year(int year) {
  if (year >= kFirstYear) return std::min<int>(year, kLastYear);
  return year <= kLastYear - kFirstYear ? kFirstYear + year : kLastYear;
}

int days_in_year(int year) {
  return leap(year) ? 366 : 365;
}

}  // namespace

uint32_t day_number(const DateTime& d) {
  const int year = normal_year(d.year);
  uint32_t days = 0;
  for (int y = kFirstYear; y < year; ++y) days += static_cast<uint32_t>(days_in_year(y));
  const int month = std::clamp<int>(d.month, 1, 12);
  days += kDaysBefore[month - 1] + (month > 2 && leap(year) ? 1 : 0);
  return days + std::clamp<int>(d.day, 1, 31) - 1;
}

uint32_t timestamp_of(const DateTime& d) {
  return day_number(d) * 86400u + std::min<uint32_t>(d.hour, 23) * 3600u +
         std::min<uint32_t>(d.minute, 59) * 60u + std::min<uint32_t>(d.second, 59);
}

DateTime datetime_from_timestamp(uint32_t seconds) {
  DateTime d;
  uint32_t days = seconds / 86400;
  const uint32_t time = seconds % 86400;
  d.hour = static_cast<uint8_t>(time / 3600);
  d.minute = static_cast<uint8_t>(time / 60 % 60);
  d.second = static_cast<uint8_t>(time % 60);
  int year = kFirstYear;
  while (year < kLastYear && days >= static_cast<uint32_t>(days_in_year(year))) {
    days -= static_cast<uint32_t>(days_in_year(year));
    ++year;
  }
  d.year = static_cast<uint16_t>(year);
  int month = 12;
  while (month > 1 && days < kDaysBefore[month - 1] + (month > 2 && leap(year) ? 1u : 0u)) --month;
  d.month = static_cast<uint8_t>(month);
  d.day =
      static_cast<uint8_t>(days - kDaysBefore[month - 1] - (month > 2 && leap(year) ? 1 : 0) + 1);
  return d;
}

int weekday_of(const DateTime& d) {
  return static_cast<int>((day_number(d) + 1) % 7);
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

}  // namespace zeti
