// The built-in tariffs, the tariff search by day type and time, and the running cost
// of calls across the tariff's edges.
#include <gtest/gtest.h>

#include "calendar/tariffs.h"

namespace {

using zeti::CostMeter;

uint32_t at(int day, int month, int year, int hour, int minute, int second = 0) {
  return zeti::timestamp_of({static_cast<uint8_t>(day), static_cast<uint8_t>(month),
                             static_cast<uint16_t>(year), static_cast<uint8_t>(hour),
                             static_cast<uint8_t>(minute), static_cast<uint8_t>(second)});
}

// A call from `start` for `seconds`, stepped as the shell does once a second.
void call(CostMeter& m, uint32_t start, uint32_t seconds) {
  zeti::cost_start(m, start);
  for (uint32_t t = 1; t <= seconds; ++t) {
    zeti::cost_second(m);
    zeti::cost_tick(m, start + t);
  }
}

TEST(Tariffs, TheTariffOfAMoment) {
  struct Case {
    uint32_t moment;
    int tariff, day_type;
  };
  const Case cases[] = {
      {at(16, 12, 2026, 10, 0), 0, 2},  // a Wednesday morning
      {at(16, 12, 2026, 20, 0), 1, 2},  // the night window crosses midnight
      {at(16, 12, 2026, 3, 0), 1, 2},
      {at(16, 12, 2026, 12, 0), 0, 2},
      {at(16, 12, 2026, 17, 59, 59), 0, 2},
      {at(16, 12, 2026, 18, 0, 0), 1, 2},
      {at(16, 12, 2026, 7, 59, 59), 1, 2},
      {at(19, 12, 2026, 12, 0), 0, 7},  // a Saturday counts as a holiday
      {at(20, 12, 2026, 3, 0), 0, 7},   // a Sunday
      {at(3, 10, 2025, 10, 0), 0, 7},   // Tag der Einheit, a Friday
      {at(25, 5, 1995, 21, 0), 0, 7},   // Christi Himmelfahrt
  };
  for (const Case& c : cases) {
    CostMeter m;
    EXPECT_TRUE(zeti::find_tariff(m, c.moment)) << c.moment;
    EXPECT_EQ(m.state.tariff, c.tariff)
        << zeti::format_time(zeti::datetime_from_timestamp(c.moment));
    EXPECT_EQ(m.state.day_type, c.day_type) << c.moment;
  }
}

TEST(Tariffs, ACallChargesTheFirstUnitsAtOnceAndTheNextWhenTheyRunOut) {
  CostMeter m;
  const uint32_t start = at(16, 12, 2026, 10, 0);
  call(m, start, 0);
  EXPECT_EQ(zeti::cost_text(m.state), "0.29");
  call(m, start, 59);
  EXPECT_EQ(zeti::cost_text(m.state), "0.29");
  call(m, start, 60);
  EXPECT_EQ(zeti::cost_text(m.state), "0.35");
  call(m, start, 359);
  EXPECT_EQ(m.state.phone_units, 1u);
  EXPECT_EQ(m.state.service_units, 6u);
  call(m, start, 360);
  EXPECT_EQ(m.state.phone_units, 2u);
  EXPECT_EQ(m.state.service_units, 7u);
  EXPECT_EQ(zeti::cost_text(m.state), "0.88");  // 2 x 23 + 7 x 6
}

TEST(Tariffs, TheEveningTariffBeginsAtTheNextUnitBoundaryAfter18) {
  CostMeter m;
  call(m, at(16, 12, 2026, 17, 55), 600);  // to 18:05
  EXPECT_EQ(m.state.tariff, 1);
  // Service units from 17:55 to 17:59 at 6 Pf, from 18:00 to 18:05 at 2 Pf.
  EXPECT_EQ(m.state.service_units, 11u);
  EXPECT_EQ(m.state.service_cost, 5u * 6 + 6 * 2);
  // Telephone: 17:55 (360 s), then at 18:01 the first unit of 480 s.
  EXPECT_EQ(m.state.phone_units, 2u);
  EXPECT_EQ(m.state.phone_countdown, 480 - 4 * 60);
  EXPECT_EQ(zeti::cost_text(m.state), "0.88");
}

TEST(Tariffs, CallsAcrossMidnightAndIntoAHoliday) {
  CostMeter m;
  call(m, at(18, 12, 2026, 23, 50), 20 * 60);  // Friday night into Saturday
  EXPECT_EQ(m.state.tariff, 0) << "the holiday row of tariff 1";
  EXPECT_EQ(m.state.day_type, 7);
  EXPECT_EQ(m.state.service_units, 21u);
  EXPECT_EQ(m.state.service_cost, 21u * 2);
  // A Thursday evening into the Tag der Einheit: weekday night, then holiday rows.
  call(m, at(2, 10, 2024, 23, 58), 4 * 60);
  EXPECT_EQ(m.state.day_type, 7);
  EXPECT_EQ(m.state.tariff, 0);
  EXPECT_EQ(m.state.phone_units, 1u);  // the first unit of 480 s has not run out
  // Into the last day of the table and past it: nothing breaks.
  call(m, at(31, 12, 2115, 23, 59), 300);
  EXPECT_GE(m.state.service_units, 5u);
}

TEST(Tariffs, TheTableCheckRefusesOverlapsAndEmptyUnits) {
  EXPECT_EQ(zeti::tariff_table_check(zeti::tariff_builtin()), "");
  struct Case {
    int tariff, day;
    zeti::TariffRow row;
    uint16_t service_unit;
    const char* message;
  };
  const Case cases[] = {
      {2,
       0,
       {true, {7, 0, 0}, {9, 0, 0}, 60, 1},
       60,
       "Tarif 1 und Tarif 3 \xfc"
       "berschneiden sich am Montag um 08:00:00."},
      {2,
       7,
       {true, {23, 0, 0}, {1, 0, 0}, 60, 1},
       60,
       "Tarif 1 und Tarif 3 \xfc"
       "berschneiden sich am Feiertag um 00:00:00."},
      {2,
       3,
       {true, {17, 0, 0}, {19, 0, 0}, 60, 1},
       60,
       "Tarif 1 und Tarif 3 \xfc"
       "berschneiden sich am Donnerstag um 17:00:00."},
      {2,
       3,
       {true, {8, 0, 0}, {9, 0, 0}, 0, 1},
       60,
       "Tarif 3, Donnerstag: Die Taktdauer darf nicht 0 s sein."},
      {2,
       3,
       {true, {8, 0, 0}, {9, 0, 0}, 10, 1},
       0,
       "Tarif 3: Der Dienst-Zeittakt darf nicht 0 s sein."},
      {2, 3, {false, {8, 0, 0}, {9, 0, 0}, 0, 1}, 0, ""},  // inactive rows are not checked
  };
  for (const Case& c : cases) {
    zeti::TariffTable t = zeti::tariff_builtin();
    t[size_t(c.tariff)].rows[size_t(c.day)] = c.row;
    t[size_t(c.tariff)].service_unit = c.service_unit;
    EXPECT_EQ(zeti::tariff_table_check(t), c.message);
  }
  zeti::TariffTable t = zeti::tariff_builtin();
  t[1].rows[4] = {true, {17, 0, 0}, {7, 59, 59}, 480, 2};  // tariff 2 grown into tariff 1
  EXPECT_EQ(zeti::tariff_table_check(t),
            "Tarif 1 und Tarif 2 \xfc"
            "berschneiden sich am Freitag um 17:00:00.");
}

TEST(Tariffs, AMomentNoTariffCoversKeepsTheTariffInForce) {
  CostMeter m;
  m.table[1].rows[2].to = {5, 59, 59};  // a gap from 06:00 to 08:00 on Wednesdays
  zeti::cost_start(m, at(16, 12, 2026, 5, 59));
  EXPECT_EQ(m.state.tariff, 1);
  EXPECT_FALSE(zeti::find_tariff(m, at(16, 12, 2026, 6, 30)));
  EXPECT_EQ(m.state.tariff, 1);
  EXPECT_EQ(m.state.day_type, 2);
}

}  // namespace
