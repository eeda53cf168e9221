// The days of one year that matter to the calendar and the tariffs: non-working days
// (German public holidays, Saturdays and Sundays), named days (holidays, the Advent
// Sundays, Muttertag and a few others) and the full and new moons, which are counted
// from the Easter full moon.
//
// A DayTable holds one year at a time; every lookup below builds it for the date's
// year first, so it always belongs to the year last asked for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/date_time.h"

namespace zeti {

enum : uint8_t {
  kDayNonWorking = 0x01,
  kDayNamed = 0x02,
  kDayFullMoon = 0x04,
  kDayNewMoon = 0x08,
};

struct NamedDay {
  int day = 0;       // of the year, from 0
  std::string name;  // cp1252, at most 31 characters
  bool non_working = false;
};

struct DayTable {
  int year = 0;  // 0: not built
  std::array<uint8_t, 366> flags{};
  std::vector<NamedDay> named;  // in the order they were added
};

// Builds the table for the year (taken by calendar_year) unless it already holds it.
void build_year(DayTable& table, int year);
// The day of the Easter full moon and Easter Sunday of a year.
DateTime easter_full_moon(int year);
DateTime easter_sunday(int year);

// The flags of the date's day (the table built for its year).
uint8_t day_flags(DayTable& table, const DateTime& d);
// The name of the first named-day entry of the date, else "Vollmond" or "Neumond"
// for a day of full or new moon, else "".
std::string day_name(DayTable& table, const DateTime& d);
// "Montag, 01.01.1990 Neujahr": the weekday, format_date and day_name.
std::string day_description(DayTable& table, const DateTime& d);

}  // namespace zeti
