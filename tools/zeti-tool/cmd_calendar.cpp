// holidays and tariff: a year's named days and moons, and what a call costs with
// the built-in tariffs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calendar/holidays.h"
#include "calendar/tariffs.h"
#include "commands.h"
#include "tool_io.h"
#include "ui/cp1252.h"

namespace zeti_tool {

namespace {

constexpr const char* kHolidaysUsage =
    "Aufruf: zeti-tool holidays JAHR\n"
    "\n"
    "Gibt die benannten Tage des Jahres (1980 bis 2115) aus, einen je Zeile: das\n"
    "Datum, den Namen und \"frei\", wo der Tag arbeitsfrei ist; danach die Tage mit\n"
    "Vollmond und Neumond.\n";

constexpr const char* kTariffUsage =
    "Aufruf: zeti-tool tariff DATUM UHRZEIT SEKUNDEN\n"
    "\n"
    "Rechnet eine Verbindung mit den eingebauten Tarifen ab, die am DATUM (TT.MM.JJJJ,\n"
    "1980 bis 2115) um UHRZEIT (HH:MM:SS) beginnt und SEKUNDEN lang dauert (höchstens\n"
    "31 Tage): Tarif, Einheiten und Kosten von Telefon und Dienst.\n";

// 2678400 seconds; run_tariff uses it both as the limit and in its message.
constexpr unsigned long kMaxCallSeconds = 31ul * 86400;

// A whole decimal number within [low, high].
bool read_number(const char* text, unsigned long low, unsigned long high, unsigned long& value) {
  // strtoul would accept leading blanks and a sign, even turning "-1" into a huge value, so the
  // first character must be a digit. This also refuses an empty text.
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  value = std::strtoul(text, &end, 10);
  // Trailing characters fail, and so does overflow, since strtoul then returns ULONG_MAX, above
  // the limits used here. `value` is written even when the result is false.
  return *end == 0 && value >= low && value <= high;
}

// "TT.MM.JJJJ" naming a day that exists in the calendar's range.
bool read_date(const char* text, zeti::DateTime& d) {
  unsigned day = 0, month = 0, year = 0;
  int used = 0;
  // %n stores how many characters were read and is not part of the count of 3. text[used] must
  // then be the end of the string, which refuses "01.01.19990". Single digits as in "1.2.1999"
  // pass.
  if (std::sscanf(text, "%2u.%2u.%4u%n", &day, &month, &year, &used) != 3 || text[used] != 0)
    return false;
  // The month is checked before days_in_month receives it, and the day last, as its limit depends
  // on both month and year.
  if (year < zeti::kFirstYear || year > zeti::kLastYear || month < 1 || month > 12 || day < 1 ||
      day > unsigned(zeti::days_in_month(int(month), int(year))))
    return false;
  // Assigns the whole record, replacing any time already in it, so read_date has to run before
  // read_time.
  d = {static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year)};
  return true;
}

// Digits and colons, as typed into the tariff manager, and within the day.
bool read_time(const char* text, zeti::DateTime& d) {
  unsigned hour = 0, minute = 0, second = 0;
  int used = 0;
  if (std::sscanf(text, "%2u:%2u:%2u%n", &hour, &minute, &second, &used) != 3 || text[used] != 0)
    return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  // Only the time fields change; the date set by read_date stays.
  d.hour = static_cast<uint8_t>(hour);
  d.minute = static_cast<uint8_t>(minute);
  d.second = static_cast<uint8_t>(second);
  return true;
}

// Shows one moment with the tariff in force, numbered from 1 while the state counts from 0. The
// label is padded to nine columns so that the "Beginn:" and "Ende:" lines align.
std::string tariff_line(const char* label, uint32_t moment, const zeti::CostState& s) {
  const zeti::DateTime d = zeti::datetime_from_timestamp(moment);
  char text[120];
  std::snprintf(text, sizeof text, "%-9s%s %s, Tarif %d (%s)\n", label,
                zeti::format_date(d).c_str(), zeti::format_time(d).c_str(), s.tariff + 1,
                zeti::day_type_name(s.day_type));
  return text;
}

}  // namespace

// Returns 2 for a wrong number of arguments and 1 for a bad year or failed output. The text is
// collected in `out` and written in one go at the end.
int run_holidays(int argc, char** argv) {
  if (wants_help(argc, argv, kHolidaysUsage)) return 0;
  if (argc != 2) {
    std::fprintf(stderr, "zeti-tool holidays: genau ein Jahr erwartet\n\n%s", kHolidaysUsage);
    return 2;
  }
  unsigned long year = 0;
  if (!read_number(argv[1], zeti::kFirstYear, zeti::kLastYear, year)) {
    std::fprintf(stderr, "zeti-tool holidays: \"%s\" ist kein Jahr von 1980 bis 2115\n", argv[1]);
    return 1;
  }
  zeti::DayTable t;
  zeti::build_year(t, static_cast<int>(year));
  std::vector<zeti::NamedDay> named = t.named;
  // A stable sort keeps several names on the same day in the order the table has them.
  std::stable_sort(named.begin(), named.end(),
                   [](const zeti::NamedDay& a, const zeti::NamedDay& b) { return a.day < b.day; });
  const zeti::DateTime first{1, 1, static_cast<uint16_t>(year)};
  std::string out;
  // `day` counts from 0 for 1 January, so 31 is 1 February.
  auto line = [&](int day, const std::string& name, bool free) {  // name: cp1252
    out += zeti::format_date(zeti::add_days(first, day)) + "  " + zeti::cp1252_to_utf8(name);
    // Pads by the cp1252 length, one byte per character; the UTF-8 length would shift lines with
    // umlauts. A name of 7 characters gets 23 blanks, one of 30 or more gets a single blank.
    if (free) out += std::string(name.size() < 30 ? 30 - name.size() : 1, ' ') + "frei";
    out += "\n";
  };
  for (const zeti::NamedDay& n : named)
    line(n.day, n.name, t.flags[size_t(n.day)] & zeti::kDayNonWorking);
  // A second pass over the year puts the moons after the named days, in date order.
  for (int day = 0; day < zeti::days_in_year(t.year); ++day) {
    if (t.flags[size_t(day)] & zeti::kDayFullMoon) line(day, "Vollmond", false);
    if (t.flags[size_t(day)] & zeti::kDayNewMoon) line(day, "Neumond", false);
  }
  return write_stdout(out, "holidays") ? 0 : 1;
}

// Checks the arguments in order, then runs a cost meter from the first to the last second of the
// call. Exit codes are as in run_holidays.
int run_tariff(int argc, char** argv) {
  if (wants_help(argc, argv, kTariffUsage)) return 0;
  if (argc != 4) {
    std::fprintf(stderr, "zeti-tool tariff: Datum, Uhrzeit und Dauer erwartet\n\n%s", kTariffUsage);
    return 2;
  }
  zeti::DateTime start;
  unsigned long seconds = 0;
  if (!read_date(argv[1], start)) {
    std::fprintf(stderr,
                 "zeti-tool tariff: \"%s\" ist kein Datum von 01.01.1980 bis 31.12.2115 "
                 "(TT.MM.JJJJ)\n",
                 argv[1]);
    return 1;
  }
  if (!read_time(argv[2], start)) {
    std::fprintf(stderr, "zeti-tool tariff: \"%s\" ist keine Uhrzeit (HH:MM:SS)\n", argv[2]);
    return 1;
  }
  if (!read_number(argv[3], 0, kMaxCallSeconds, seconds)) {
    std::fprintf(stderr, "zeti-tool tariff: \"%s\" ist keine Dauer von 0 bis %lu Sekunden\n",
                 argv[3], kMaxCallSeconds);
    return 1;
  }
  zeti::CostMeter meter;
  const uint32_t begin = zeti::timestamp_of(start);
  zeti::cost_start(meter, begin);
  // The first line is built before the meter moves on, while its state still describes the start
  // of the call.
  std::string out = tariff_line("Beginn:", begin, meter.state);
  // Ends the call no later than the calendar's last second: 120 seconds from 23:59:00 on
  // 31.12.2115 are charged only up to 23:59:59.
  const uint32_t end =
      std::min<uint32_t>(begin + static_cast<uint32_t>(seconds),
                         zeti::timestamp_of({31, 12, zeti::kLastYear, 23, 59, 59}));
  zeti::cost_seconds(meter, end);
  out += tariff_line("Ende:", end, meter.state);
  const zeti::CostState& s = meter.state;
  char text[200];
  std::snprintf(text, sizeof text,
                "Telefon: %u Einheiten, %s DM\nDienst:  %u Einheiten, %s DM\nKosten:  %s DM\n",
                s.phone_units, zeti::money_text(s.phone_cost).c_str(), s.service_units,
                zeti::money_text(s.service_cost).c_str(), zeti::cost_text(s).c_str());
  out += text;
  return write_stdout(out, "tariff") ? 0 : 1;
}

}  // namespace zeti_tool
