/*
 * Picks the tariff for a moment and adds up the cost of a connection second by second. cost_start
 * charges the first units and sets two countdowns; cost_seconds then steps through the seconds up
 * to the clock, and a countdown that reaches zero buys the next unit. The tariff and day type
 * found last stay in the meter's state, from which cost_tariff and cost_row take the rates, so the
 * lookup has to come before them.
 */
#include "calendar/tariffs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zeti {

namespace {

uint32_t seconds_of(const TimeOfDay& t) {
  return t.hour * 3600u + t.minute * 60u + t.second;
}

std::string time_text(uint32_t seconds) {
  return format_time(datetime_from_timestamp(seconds));
}

struct Span {
  uint32_t first, last;
};

// A window as one or two spans of the day (two when it crosses midnight).
std::vector<Span> spans_of(const TariffRow& row) {
  // 18:00:00 to 07:59:59 becomes 0 to 28799 and 64800 to 86399; equal ends give a window of one
  // second, not a whole day.
  const uint32_t from = seconds_of(row.from), to = seconds_of(row.to);
  if (to >= from) return {{from, to}};
  return {{0, to}, {from, 86399}};
}

// The first second two windows share; false when they share none.
bool overlap(const TariffRow& a, const TariffRow& b, uint32_t& shared) {
  bool found = false;
  for (const Span& x : spans_of(a))
    for (const Span& y : spans_of(b)) {
      const uint32_t first = std::max(x.first, y.first);
      // The spans are not compared in order of time, so the smallest common second is kept. found
      // is tested before shared because the caller's value in shared means nothing until the first
      // hit.
      if (first <= std::min(x.last, y.last) && (!found || first < shared)) {
        shared = first;
        found = true;
      }
    }
  return found;
}

std::string tariff_name(int t) {
  return "Tarif " + std::to_string(t + 1);
}

}  // namespace

bool tariff_row_covers(const TariffRow& row, uint32_t moment) {
  const uint32_t from = seconds_of(row.from), to = seconds_of(row.to);
  return to >= from ? from <= moment && moment <= to : moment >= from || moment <= to;
}

bool tariff_gap(const TariffTable& table, int day, uint32_t& second) {
  // Both ends of a window count, so an end at 17:59:59 and a start at 18:00:00 leave no gap; with
  // an end at 17:59:00 the result would be 64741, which is 17:59:01.
  for (uint32_t s = 0; s < 86400; ++s) {
    bool covered = false;
    for (const Tariff& t : table)
      covered =
          covered || (t.rows[size_t(day)].active && tariff_row_covers(t.rows[size_t(day)], s));
    if (!covered) {
      second = s;
      return true;
    }
  }
  return false;
}

TariffTable tariff_builtin() {
  TariffTable t{};
  for (int i : {0, 1}) {
    t[size_t(i)].unit_price = 23;
    t[size_t(i)].service_unit = 60;
  }
  for (int day = 0; day < 5; ++day) {
    t[0].rows[size_t(day)] = {true, {8, 0, 0}, {17, 59, 59}, 360, 6};
    // A window across midnight stays within its day type: Monday 03:00 is looked up in Monday's
    // own row, not as the end of Sunday's.
    t[1].rows[size_t(day)] = {true, {18, 0, 0}, {7, 59, 59}, 480, 2};
  }
  for (int day = 5; day < kDayTypes; ++day)
    t[0].rows[size_t(day)] = {true, {0, 0, 0}, {23, 59, 59}, 480, 2};
  return t;
}

// Units of no time first (a unit that never runs out), then the overlaps.
std::string tariff_table_check(const TariffTable& table) {
  for (int t = 0; t < kTariffCount; ++t)
    for (int day = 0; day < kDayTypes; ++day) {
      const TariffRow& row = table[size_t(t)].rows[size_t(day)];
      if (row.active && row.unit_duration == 0)
        return tariff_name(t) + ", " + day_type_name(day) + ": Die Taktdauer darf nicht 0 s sein.";
      if (row.active && table[size_t(t)].service_unit == 0)
        return tariff_name(t) + ": Der Dienst-Zeittakt darf nicht 0 s sein.";
    }
  for (int day = 0; day < kDayTypes; ++day)
    for (int t = 0; t < kTariffCount; ++t)
      for (int other = t + 1; other < kTariffCount; ++other) {
        const TariffRow& row = table[size_t(t)].rows[size_t(day)];
        const TariffRow& next = table[size_t(other)].rows[size_t(day)];
        uint32_t shared = 0;
        // The message's literal is split after \xfc because the letters "be" are hexadecimal
        // digits too and would be taken into the escape.
        if (row.active && next.active && overlap(row, next, shared))
          return tariff_name(t) + " und " + tariff_name(other) +
                 " \xfc"
                 "berschneiden sich am " +
                 day_type_name(day) + " um " + time_text(shared) + ".";
      }
  return "";
}

bool find_tariff(CostMeter& meter, uint32_t timestamp) {
  const DateTime now = datetime_from_timestamp(timestamp);
  const int day_type = day_flags(meter.days, now) & kDayNonWorking ? kHolidayType : weekday_of(now);
  const uint32_t moment = timestamp % 86400;
  for (int t = 0; t < kTariffCount; ++t)
    if (tariff_row_covers(meter.table[size_t(t)].rows[size_t(day_type)], moment)) {
      meter.state.tariff = t;
      meter.state.day_type = day_type;
      return true;
    }
  return false;
}

const Tariff& cost_tariff(const CostMeter& meter) {
  return meter.table[size_t(std::clamp(meter.state.tariff, 0, kTariffCount - 1))];
}

const TariffRow& cost_row(const CostMeter& meter) {
  return cost_tariff(meter).rows[size_t(std::clamp(meter.state.day_type, 0, kDayTypes - 1))];
}

void cost_start(CostMeter& meter, uint32_t now) {
  CostState& s = meter.state;
  s = CostState{};
  s.start = s.counted = now;
  const DateTime date = datetime_from_timestamp(now);
  // Set before the lookup because find_tariff changes nothing when no window covers the moment;
  // tariff 0 then applies with the row of this day type.
  s.day_type = day_flags(meter.days, date) & kDayNonWorking ? kHolidayType : weekday_of(date);
  find_tariff(meter, now);
  const Tariff& tariff = cost_tariff(meter);
  const TariffRow& row = cost_row(meter);
  // With the built-in tariffs, a start on a working Monday at 10:00 charges 23 Pf for 360 s of
  // telephone and 6 Pf for 60 s of service, 29 Pf at once.
  s.phone_countdown = row.unit_duration;
  s.phone_units = 1;
  s.phone_cost = tariff.unit_price;
  s.service_countdown = tariff.service_unit;
  s.service_units = 1;
  s.service_cost = row.service_fee;
}

void cost_second(CostMeter& meter) {
  CostState& s = meter.state;
  if (s.phone_countdown > 0) --s.phone_countdown;
  if (s.service_countdown > 0) --s.service_countdown;
}

void cost_tick(CostMeter& meter, uint32_t now) {
  CostState& s = meter.state;
  if (s.phone_countdown >= 1 && s.service_countdown >= 1) return;
  // The lookup may be due to one countdown while the other still runs, and that one keeps its
  // length. With the built-in tariffs on a working day, a connection started at 17:59:00 pays the
  // 2 Pf service fee from 18:00:00, but its first telephone unit of 360 s lasts until 18:05:00 and
  // only the next one has 480 s.
  find_tariff(meter, now);
  const Tariff& tariff = cost_tariff(meter);
  const TariffRow& row = cost_row(meter);
  if (s.phone_countdown < 1) {
    s.phone_countdown += row.unit_duration;
    ++s.phone_units;
    s.phone_cost += tariff.unit_price;
  }
  if (s.service_countdown < 1) {
    s.service_countdown += tariff.service_unit;
    ++s.service_units;
    s.service_cost += row.service_fee;
  }
}

void cost_seconds(CostMeter& meter, uint32_t now) {
  CostState& s = meter.state;
  if (now < s.counted) s.counted = now;  // the clock was set back
  // A clock set forward by days counts one day's units at most.
  if (now - s.counted > 86400) s.counted = now - 86400;
  // Each step passes its own second, not the final one, so after a late call a unit that ran out
  // before 18:00:00 is still followed by one at the day rate.
  while (s.counted < now) {
    cost_second(meter);
    cost_tick(meter, ++s.counted);
  }
}

std::string money_text(uint32_t pfennig) {
  char text[24];
  std::snprintf(text, sizeof text, "%u,%02u", pfennig / 100, pfennig % 100);
  return text;
}

std::string cost_text(const CostState& s) {
  const uint32_t total = s.phone_cost + s.service_cost;
  char text[24];
  std::snprintf(text, sizeof text, "%u.%02u", total / 100, total % 100);
  return text;
}

}  // namespace zeti
