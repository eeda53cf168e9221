// Day numbers from 1 January 1980, timestamps, weekdays and the status line texts.
#include <gtest/gtest.h>

#include "calendar/date_time.h"

namespace {

using zeti::DateTime;

// Each row sends one date through three functions, so a failure names the date by its text.
// Weekday follows from the day number as (day + 1) % 7, since day 0 is a Tuesday: 5106 gives 5107
// % 7 = 4, a Friday. The last row shows that a short year counts from 1980 for the arithmetic (13
// is 1993), while the text prints the year as stored, 0013.
TEST(DateTime, DayNumbersWeekdaysAndTexts) {
  struct Case {
    DateTime date;
    uint32_t day;
    int weekday;  // 0 Monday
    const char* date_text;
  };
  const Case cases[] = {
      {{1, 1, 1980}, 0, 1, "01.01.1980"},    // a Tuesday
      {{29, 2, 1980}, 59, 4, "29.02.1980"},  // leap day
      {{1, 3, 1980}, 60, 5, "01.03.1980"},
      {{31, 12, 1980}, 365, 2, "31.12.1980"},
      {{1, 1, 1981}, 366, 3, "01.01.1981"},
      {{24, 12, 1993}, 5106, 4, "24.12.1993"},   // a Friday
      {{18, 12, 2026}, 17153, 4, "18.12.2026"},  // a Friday
      {{5, 6, 13}, 4904, 5, "05.06.0013"},       // a short year: 1993, a Saturday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zeti::day_number(c.date), c.day) << c.date_text;
    EXPECT_EQ(zeti::weekday_of(c.date), c.weekday) << c.date_text;
    EXPECT_EQ(zeti::format_date(c.date), c.date_text);
  }
}

TEST(DateTime, TimestampsRoundTrip) {
  for (DateTime d : {DateTime{1, 1, 1980, 0, 0, 0}, DateTime{29, 2, 2024, 23, 59, 59},
                     DateTime{31, 12, 2099, 12, 30, 5}, DateTime{1, 3, 2000, 7, 8, 9}}) {
    // The end of 2099 lies beyond 2^31 seconds after 1980, so this round trip needs all 32
    // unsigned bits.
    const DateTime back = zeti::datetime_from_timestamp(zeti::timestamp_of(d));
    EXPECT_EQ(zeti::format_date(back), zeti::format_date(d));
    EXPECT_EQ(zeti::format_time(back), zeti::format_time(d));
  }
  // Each time field is cut to its own maximum instead of carrying over: 25:70:70 becomes 23:59:59
  // on day 0.
  EXPECT_EQ(zeti::timestamp_of({1, 1, 1980, 25, 70, 70}), 23u * 3600 + 59 * 60 + 59) << "limited";
  EXPECT_EQ(zeti::format_time({1, 1, 1980, 8, 5, 0}), "08:05:00");
}

}  // namespace
