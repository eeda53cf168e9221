#include "calendar/holidays.h"

#include <cstdio>

namespace zeti {

namespace {

// The day of the month of the Easter full moon by (year - 1900) mod 19: in April
// below 19, else in March. It holds for the Gregorian calendar from 1900 to 2199.
constexpr uint8_t kEasterFullMoon[19] = {14, 3,  23, 11, 31, 18, 8,  28, 16, 5,
                                         25, 13, 2,  22, 10, 30, 17, 7,  27};

// Days from the Easter full moon to the other full and new moons of the year. The
// marks after the Easter full moon + 252 days keep the mean lunar month of 29.53 days.
constexpr int kFullMoons[] = {-119, -89, -59, -30, 0,   29,  59,  88, 118,
                              148,  177, 207, 237, 266, 296, 325, 355};
constexpr int kNewMoons[] = {-104, -74, -44, -15, 15,  44,  74,  103,
                             133,  163, 192, 222, 252, 281, 311, 340};

void add_named(DayTable& t, int day, const char* name, bool non_working) {
  if (day < 0 || day >= days_in_year(t.year)) return;
  t.flags[size_t(day)] |= kDayNamed | (non_working ? kDayNonWorking : 0);
  t.named.push_back({day, std::string(name).substr(0, 31), non_working});
}

int yday(int day, int month, int year) {
  return day_of_year(
      {static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)});
}

int weekday(int day, int month, int year) {
  return weekday_of(
      {static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)});
}

void add_fixed_days(DayTable& t) {
  const int y = t.year;
  add_named(t, yday(1, 1, y), "Neujahr", true);
  add_named(t, yday(1, 5, y), "Tag der Arbeit (g\xe4\xe4\xe4\xe4hn)", true);
  add_named(t, yday(15, 7, y), "Konrad's Geburtstag", false);
  add_named(t, yday(3, 10, y), "Tag der Einheit", true);
  add_named(t, yday(31, 10, y), "Halloween / Reformationsfest", false);
  add_named(t, yday(1, 11, y), "Allerheiligen", true);
  const int christmas_eve = yday(24, 12, y);
  add_named(t, christmas_eve, "Heiligabend", true);
  // The Sunday on or before 24 December is the fourth Advent Sunday; it is named
  // only when it is not Christmas Eve itself.
  const int fourth = christmas_eve - (weekday(24, 12, y) + 1) % 7;
  if (fourth != christmas_eve) add_named(t, fourth, "4. Advent", true);
  add_named(t, fourth - 7, "3. Advent", true);
  add_named(t, fourth - 14, "2. Advent", true);
  add_named(t, fourth - 21, "1. Advent", true);
  add_named(t, yday(25, 12, y), "1. Weihnachtstag", true);
  add_named(t, yday(26, 12, y), "2. Weihnachtstag", true);
  add_named(t, yday(31, 12, y), "Silvester", false);
  add_named(t, yday(1, 5, y) + 13 - weekday(1, 5, y), "Muttertag", true);
  // The Wednesday (weekday 2) from 16 to 22 November.
  add_named(t, yday(22, 11, y) - (weekday(22, 11, y) + 5) % 7, "Bu\xdf- und Bettag", true);
}

void add_weekends(DayTable& t) {
  const int first = weekday(1, 1, t.year);
  for (int day = 0; day < days_in_year(t.year); ++day)
    if ((first + day) % 7 >= 5) t.flags[size_t(day)] |= kDayNonWorking;
}

void mark_moons(DayTable& t, int full_moon) {
  const int days = days_in_year(t.year);
  for (int k : kFullMoons)
    if (full_moon + k >= 0 && full_moon + k < days) t.flags[size_t(full_moon + k)] |= kDayFullMoon;
  for (int k : kNewMoons)
    if (full_moon + k >= 0 && full_moon + k < days) t.flags[size_t(full_moon + k)] |= kDayNewMoon;
}

void add_easter_days(DayTable& t, int easter) {
  add_named(t, easter, "Ostersonntag", true);
  add_named(t, easter - 2, "Karfreitag", true);
  add_named(t, easter + 1, "Ostermontag", true);
  add_named(t, easter + 39, "Christi Himmelfahrt", true);
  add_named(t, easter + 49, "Pfingstsonntag", true);
  add_named(t, easter + 50, "Pfingstmontag", true);
  add_named(t, easter + 60, "Fronleichnam", true);
}

}  // namespace

DateTime easter_full_moon(int year) {
  year = calendar_year(year);
  const uint8_t day = kEasterFullMoon[(year - 1900) % 19];
  return {day, static_cast<uint8_t>(day < 19 ? 4 : 3), static_cast<uint16_t>(year)};
}

DateTime easter_sunday(int year) {
  const DateTime moon = easter_full_moon(year);
  const int weekday = weekday_of(moon);  // the Sunday after it, a week on from a Sunday
  return add_days(moon, weekday == 6 ? 7 : 6 - weekday);
}

void build_year(DayTable& t, int year) {
  year = calendar_year(year);
  if (t.year == year) return;
  t.year = year;
  t.flags.fill(0);
  t.named.clear();
  add_fixed_days(t);
  add_weekends(t);
  const int full_moon = day_of_year(easter_full_moon(year));
  mark_moons(t, full_moon);
  add_easter_days(t, day_of_year(easter_sunday(year)));
}

uint8_t day_flags(DayTable& t, const DateTime& d) {
  build_year(t, d.year);
  return t.flags[size_t(day_of_year(d))];
}

std::string day_name(DayTable& t, const DateTime& d) {
  const uint8_t flags = day_flags(t, d);
  const int day = day_of_year(d);
  if (flags & kDayNamed)
    for (const NamedDay& n : t.named)
      if (n.day == day) return n.name;
  if (flags & kDayFullMoon) return "Vollmond";
  if (flags & kDayNewMoon) return "Neumond";
  return "";
}

std::string day_description(DayTable& t, const DateTime& d) {
  const std::string name = day_name(t, d);
  char text[80];
  std::snprintf(text, sizeof text, "%s, %s %s", day_type_name(weekday_of(d)),
                format_date(d).c_str(), name.c_str());
  return text;
}

}  // namespace zeti
