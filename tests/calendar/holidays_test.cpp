// The year's table of non-working, named and moon days, Easter, and the descriptions.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "calendar/holidays.h"

namespace {

using zeti::DateTime;

// Takes ints so that the cases and loops below can pass plain numbers; the casts keep the braces
// from rejecting a narrowing conversion. A year up to 65535 fits, which the out-of-range test
// uses.
DateTime date(int day, int month, int year) {
  return {static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)};
}

// Easter Sunday by the anonymous Gregorian algorithm (month, day).
std::pair<int, int> gregorian_easter(int y) {
  // For 1995: a = 0, b = 19, c = 95, d = 4, e = 3, f = 1, g = 6, h = 24, i = 23, k = 3, l = 1 and
  // m = 0. The sum 24 + 1 + 114 = 139 then gives month 139 / 31 = 4 and day 139 % 31 + 1 = 16, the
  // 16 April expected further down.
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  return {(h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1};
}

// The weekday (0 Monday) by Zeller's congruence, independent of the day numbers.
int zeller_weekday(int day, int month, int year) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month < 3) month += 12, --year;
  const int k = year % 100, j = year / 100;
  // Adding 5 * j where the textbook form subtracts 2 * j gives the same remainder and keeps the
  // sum positive, as % would otherwise return negative values. 1 January 1980 becomes month 13 of
  // 1979: 1 + 36 + 79 + 19 + 4 + 95 = 234, remainder 3, and (3 + 5) % 7 = 1, a Tuesday.
  const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
  return (h + 5) % 7;
}

TEST(Holidays, EasterOfEveryYearMatchesTheGregorianRule) {
  for (int year = zeti::kFirstYear; year <= zeti::kLastYear; ++year) {
    const DateTime easter = zeti::easter_sunday(year);
    const auto [month, day] = gregorian_easter(year);
    EXPECT_EQ(easter.month, month) << year;
    EXPECT_EQ(easter.day, day) << year;
    // Weekday 6 is Sunday, as Monday is 0.
    EXPECT_EQ(zeti::weekday_of(easter), 6) << year;
    // A new table for each year, handed over unbuilt: day_name has to fill it for the year of the
    // date it is given.
    zeti::DayTable t;
    EXPECT_EQ(zeti::day_name(t, easter), "Ostersonntag") << year;
  }
}

TEST(Holidays, WeekdaysMatchAnIndependentRuleAcrossTheRange) {
  for (int year = zeti::kFirstYear; year <= zeti::kLastYear; ++year)
    for (int month : {1, 2, 3, 12}) {
      // 28 February and 1 March stand on either side of a possible leap day, so a wrong leap rule
      // shifts the March weekday and the December one.
      const int day = month == 2 ? 28 : 1;
      EXPECT_EQ(zeti::weekday_of(date(day, month, year)), zeller_weekday(day, month, year))
          << day << "." << month << "." << year;
    }
  // 2100 divides by 100 but not by 400 and so has no 29 February; 2096 is an ordinary leap year.
  EXPECT_EQ(zeti::format_date(zeti::add_days(date(28, 2, 2100), 1)), "01.03.2100");
  EXPECT_EQ(zeti::format_date(zeti::add_days(date(28, 2, 2096), 1)), "29.02.2096");
}

TEST(Holidays, DaysOfTheYearAndEasterExamples) {
  // Days of the year count from 0: 31 days of January and 28 of February precede 29 February,
  // giving 59. The last day of a leap year is therefore 365.
  EXPECT_EQ(zeti::day_of_year(date(29, 2, 1984)), 59);
  EXPECT_EQ(zeti::day_of_year(date(31, 12, 1984)), 365);
  EXPECT_EQ(zeti::format_date(zeti::easter_full_moon(1995)), "14.04.1995");
  EXPECT_EQ(zeti::weekday_of(zeti::easter_full_moon(1995)), 4);  // a Friday
  EXPECT_EQ(zeti::format_date(zeti::easter_sunday(1995)), "16.04.1995");
  // When the full moon itself falls on a Sunday, Easter is the Sunday after it, seven days later,
  // and not the same day. In 1995 the moon fell on a Friday and Easter came two days later.
  EXPECT_EQ(zeti::format_date(zeti::easter_full_moon(1994)), "27.03.1994");  // a Sunday
  EXPECT_EQ(zeti::format_date(zeti::easter_sunday(1994)), "03.04.1994");
}

TEST(Holidays, NamedDaysOfAYear) {
  struct Case {
    DateTime date;
    const char* name;
    bool non_working;
  };
  const Case cases[] = {
      {date(25, 5, 1995), "Christi Himmelfahrt", true},
      {date(14, 4, 1995), "Karfreitag", true},
      {date(17, 4, 1995), "Ostermontag", true},
      {date(4, 6, 1995), "Pfingstsonntag", true},
      {date(15, 6, 1995), "Fronleichnam", true},
      {date(15, 7, 1995), "Konrad's Geburtstag", true},  // a Saturday
      {date(31, 10, 1995), "Halloween / Reformationsfest", false},
      {date(22, 11, 1995), "Bu\xdf- und Bettag", true},  // 1 November a Wednesday
      {date(17, 11, 1993), "Bu\xdf- und Bettag", true},  // 1 November a Monday
      {date(17, 12, 1995), "3. Advent", true},           // 24 December a Sunday
      {date(3, 12, 1995), "1. Advent", true},
      {date(19, 12, 1993), "4. Advent", true},  // 24 December a Friday
      {date(28, 11, 1993), "1. Advent", true},
      {date(8, 5, 1994), "Muttertag", true},  // 1 May a Sunday
      {date(14, 5, 1995), "Muttertag", true},
      {date(1, 5, 2008), "Tag der Arbeit (g\xe4\xe4\xe4\xe4hn)", true},  // also Himmelfahrt
      {date(31, 12, 1993), "Silvester", false},
      {date(15, 7, 1993), "Konrad's Geburtstag", false},
      {date(13, 5, 1995), "Vollmond", true},  // a Saturday
      {date(29, 4, 1995), "Neumond", true},
      {date(16, 5, 1995), "", false},
  };
  // One table serves all cases although their years jump between 1995, 1993, 1994 and 2008, so
  // both lookups must rebuild it when the year of the date differs from the one it holds.
  zeti::DayTable t;
  for (const Case& c : cases) {
    const std::string text = zeti::format_date(c.date);
    EXPECT_EQ(zeti::day_name(t, c.date), c.name) << text;
    // The flag is independent of the name: Silvester 1993 has a name but is a working day, while
    // 13 May 1995 is free because it is a Saturday.
    EXPECT_EQ((zeti::day_flags(t, c.date) & zeti::kDayNonWorking) != 0, c.non_working) << text;
  }
  zeti::build_year(t, 1995);
  // 24 December 1995 is a Sunday, so the fourth Advent coincides with Christmas Eve and gets no
  // entry of its own.
  for (const zeti::NamedDay& n : t.named) EXPECT_NE(n.name, "4. Advent");
  zeti::build_year(t, 2008);
  int may_first = 0;
  // Day 121 counted from 0 is 1 May in a leap year: 31 + 29 + 31 + 30. Both feasts stay in the
  // list, though day_name returns just one of them for that date.
  for (const zeti::NamedDay& n : t.named) may_first += n.day == 121;
  EXPECT_EQ(may_first, 2) << "Tag der Arbeit and Christi Himmelfahrt";
}

TEST(Holidays, MoonMarksFollowTheEasterFullMoon) {
  zeti::DayTable t;
  zeti::build_year(t, 1995);
  // c is 103. Three lunar months back, c - 89 = 14 is 15 January; eight and a half months on, c +
  // 252 = 355 is 22 December. The marks are thus checked near both ends of the year.
  const int c = zeti::day_of_year(date(14, 4, 1995));
  EXPECT_TRUE(t.flags[size_t(c)] & zeti::kDayFullMoon);
  EXPECT_TRUE(t.flags[size_t(c - 89)] & zeti::kDayFullMoon);
  EXPECT_TRUE(t.flags[size_t(c + 252)] & zeti::kDayNewMoon);
  std::vector<int> full, fresh;
  for (int day = 0; day < 365; ++day) {
    if (t.flags[size_t(day)] & zeti::kDayFullMoon) full.push_back(day);
    if (t.flags[size_t(day)] & zeti::kDayNewMoon) fresh.push_back(day);
  }
  for (const std::vector<int>* marks : {&full, &fresh}) {
    // Stops the test here if marks are lacking, because front() and back() on an empty vector are
    // undefined.
    ASSERT_GE(marks->size(), 12u);
    // With the first mark before day 30 and the last from day 335 on, no month-long stretch at
    // either end of the 365 days is left unmarked.
    EXPECT_LT(marks->front(), 30);
    EXPECT_GE(marks->back(), 335) << "through to December";
    for (size_t i = 1; i < marks->size(); ++i) {
      // A lunar month is about 29.5 days, so whole-day marks may lie 29 or 30 days apart. A
      // doubled or skipped mark breaks one of the two bounds.
      EXPECT_GE((*marks)[i] - (*marks)[i - 1], 29) << (*marks)[i];
      EXPECT_LE((*marks)[i] - (*marks)[i - 1], 30) << (*marks)[i];
    }
  }
}

TEST(Holidays, DescriptionsAndYearsOutsideTheRange) {
  zeti::DayTable t;
  EXPECT_EQ(zeti::day_description(t, date(1, 1, 1994)), "Samstag, 01.01.1994 Neujahr");
  EXPECT_EQ(zeti::day_description(t, date(1, 5, 2008)),
            "Donnerstag, 01.05.2008 Tag der Arbeit (g\xe4\xe4\xe4\xe4hn)");
  EXPECT_EQ(zeti::day_description(t, date(13, 5, 1995)), "Samstag, 13.05.1995 Vollmond");
  // The blank after the date stays even when the day has no name.
  EXPECT_EQ(zeti::day_description(t, date(16, 5, 1995)), "Dienstag, 16.05.1995 ");
  // Years beyond the table are taken as 2115, or as 1980 + year when short.
  for (DateTime d : {date(31, 12, 2116), date(29, 2, 1979), date(31, 2, 65535), date(31, 12, 0)}) {
    // Some of these dates do not exist, such as 31 February, so no exact text is expected: just
    // some text, and a table year inside the range.
    EXPECT_FALSE(zeti::day_description(t, d).empty());
    EXPECT_LE(t.year, zeti::kLastYear);
    EXPECT_GE(t.year, zeti::kFirstYear);
  }
  // The largest timestamp holds 49710 whole days, more than the last day number 49672, and is cut
  // to the last day of the range. Below, going back past day 0 stops at 1 January 1980 in the same
  // way.
  EXPECT_EQ(zeti::format_date(zeti::datetime_from_timestamp(UINT32_MAX)), "31.12.2115");
  EXPECT_EQ(zeti::format_date(zeti::add_days(date(1, 1, 1980), -5)), "01.01.1980");
  // 1980 to 2115 are 136 years with 33 leap days: 136 * 365 + 33 = 49673 days, numbered 0 to
  // 49672.
  EXPECT_EQ(zeti::format_date(zeti::date_from_day_number(49672)), "31.12.2115");
}

TEST(Holidays, TypedTimes) {
  // The digits are gathered with everything else dropped, then read in pairs, and each pair is
  // reduced by remainder. "8:30" becomes 83 and 0, and 83 % 24 = 11; "ab7c5" becomes 75, so 3
  // o'clock; "999999" gives 99 % 24 = 3 and 99 % 60 = 39 twice. Digits after the sixth are
  // ignored.
  const std::pair<const char*, const char*> cases[] = {
      {"8", "08:00:00"},           {"0830", "08:30:00"},  {"8:30", "11:00:00"},
      {"25", "01:00:00"},          {"", "00:00:00"},      {"12:34:56", "12:34:56"},
      {"23:59:59:99", "23:59:59"}, {"ab7c5", "03:00:00"}, {"999999", "03:39:39"},
  };
  for (const auto& [text, time] : cases)
    EXPECT_EQ(zeti::format_time(zeti::parse_time(text)), time) << text;
}

}  // namespace
