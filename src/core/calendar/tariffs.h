// What a connection costs: the telephone charge, counted in units whose length
// depends on the time of day and the day type, and the videotex service charge,
// counted per service time unit at a fee that depends on them too. Eight tariffs
// give, for each day type (Monday to Sunday, holiday), a window of the day with its
// unit length and fee; the first tariff whose window holds the moment applies.
//
//   cost_start (online) -> (cost_second, cost_tick)* once a second while online
//
// The first unit of each charge is paid at the start; a new unit begins when the
// last one has run out, and only then a change of tariff (18:00, midnight, a
// holiday) takes effect.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calendar/date_time.h"
#include "calendar/holidays.h"

namespace zeti {

constexpr int kTariffCount = 8;
constexpr int kDayTypes = 8;  // 0 Monday to 6 Sunday, 7 holiday
constexpr int kHolidayType = 7;

struct TimeOfDay {
  uint8_t hour = 0, minute = 0, second = 0;
};

struct TariffRow {
  bool active = false;
  TimeOfDay from, to;          // the window, both ends included; to < from crosses midnight
  uint16_t unit_duration = 0;  // seconds per telephone unit
  uint16_t service_fee = 0;    // Pfennig per service time unit
};

struct Tariff {
  uint16_t unit_price = 0;    // Pfennig per telephone unit
  uint16_t service_unit = 0;  // seconds per service time unit
  std::array<TariffRow, kDayTypes> rows{};
};

using TariffTable = std::array<Tariff, kTariffCount>;

// Tariff 1: weekdays 08:00:00 to 17:59:59 at 360 s and 6 Pf, Saturdays, Sundays and
// holidays all day at 480 s and 2 Pf; tariff 2: weekdays 18:00:00 to 07:59:59 at
// 480 s and 2 Pf; 23 Pf a unit and 60 s service units for both.
TariffTable tariff_builtin();
// Whether the row's window holds a moment of the day (seconds since midnight).
bool tariff_row_covers(const TariffRow& row, uint32_t second);
// The first moment of day type `day` that no active window covers; false when the
// whole day is covered.
bool tariff_gap(const TariffTable& table, int day, uint32_t& second);
// Why the table cannot be used (German), "" when it can: an active row with a unit
// of 0 seconds, a tariff with active rows and a service unit of 0 seconds, or two
// active rows of one day type whose windows share a second.
std::string tariff_table_check(const TariffTable& table);

struct CostState {
  int tariff = 0;                                      // 0 to 7
  int day_type = 0;                                    // 0 to 7
  int32_t phone_countdown = 0, service_countdown = 0;  // seconds left of the units
  uint32_t phone_units = 0, service_units = 0;
  uint32_t phone_cost = 0, service_cost = 0;  // Pfennig
  uint32_t start = 0;                         // the timestamp of the connection start
  uint32_t counted = 0;                       // the last second stepped by cost_seconds
};

struct CostMeter {
  TariffTable table = tariff_builtin();
  DayTable days;
  CostState state;
};

// Day type (7 for every non-working day, weekends too) and the first tariff whose
// row of that type covers the moment, the active flags aside. False, with tariff and
// day type as they were, when none covers it.
bool find_tariff(CostMeter& meter, uint32_t timestamp);
// Going online at `now`: the first units charged.
void cost_start(CostMeter& meter, uint32_t now);
// One second passed: each running countdown goes down by one.
void cost_second(CostMeter& meter);
// After the second's step: a unit that ran out is followed by the next one, at the
// rates of the tariff of `now`.
void cost_tick(CostMeter& meter, uint32_t now);

// The shell's step for the seconds up to `now` (the clock may have advanced by more
// than one since the last call): cost_second and cost_tick for each.
void cost_seconds(CostMeter& meter, uint32_t now);

const Tariff& cost_tariff(const CostMeter& meter);
const TariffRow& cost_row(const CostMeter& meter);
// "%u.%02u": the total in Mark and Pfennig.
std::string cost_text(const CostState& state);
// "%u,%02u" of an amount in Pfennig.
std::string money_text(uint32_t pfennig);

}  // namespace zeti
