/*
 * Turns the tariffs a user wrote by hand into a table and writes them back to the settings text.
 * Reading collects the section's pairs first, then fills a scratch table, which replaces the
 * built-in one only after passing the checks for zero units, overlaps and gaps. A failure sets a
 * note instead, and that note later decides how writing goes: with it the collected pairs go out
 * as read, without it the lines are built anew from the table.
 */
#include "calendar/tariff_settings.h"

#include <cstdio>

#include "config/ini_engine.h"

namespace zeti {

namespace {

constexpr const char* kSection = "TARIFE";
constexpr const char* kDayCodes[kDayTypes] = {"MO", "DI", "MI", "DO", "FR", "SA", "SO", "FT"};

// Whole decimal numbers of 16 bits and HH:MM:SS times, nothing else.
bool read_number(const std::string& text, uint16_t& value) {
  // Five digits at most keep the sum at 99999 or below, so it cannot overflow before the 16-bit
  // limit is tested: 65535 passes, 65536 does not.
  if (text.empty() || text.size() > 5) return false;
  unsigned long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + unsigned(c - '0');
  }
  if (v > 0xFFFF) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

bool read_time(const std::string& text, TimeOfDay& t) {
  unsigned h = 0, m = 0, s = 0;
  int used = 0;
  // The count from %n shows how far the scan got, which the length alone does not: "8:00:000" has
  // eight characters, but the scan ends after seven and the text is refused.
  if (text.size() != 8 || std::sscanf(text.c_str(), "%2u:%2u:%2u%n", &h, &m, &s, &used) != 3 ||
      used != 8 || h > 23 || m > 59 || s > 59)
    return false;
  t = {static_cast<uint8_t>(h), static_cast<uint8_t>(m), static_cast<uint8_t>(s)};
  return true;
}

std::vector<std::string> fields_of(const std::string& value) {
  // Starting with one empty field gives one field more than there are commas, so "23,60," yields
  // three and fails the caller's size test.
  std::vector<std::string> fields(1);
  for (char c : value) {
    if (c == ',')
      fields.emplace_back();
    else if (c != ' ' && c != '\t')
      fields.back() += c;
  }
  return fields;
}

// "TARIFn" or "TARIFn.XX": the tariff (0 to 7) and the day type, -1 for none.
bool read_key(const std::string& key, int& tariff, int& day) {
  if (key.size() < 6 || key.compare(0, 5, "TARIF") != 0 || key[5] < '1' || key[5] > '8')
    return false;
  tariff = key[5] - '1';
  day = -1;
  if (key.size() == 6) return true;
  if (key.size() != 9 || key[6] != '.') return false;
  for (int d = 0; d < kDayTypes; ++d)
    if (key.compare(7, 2, kDayCodes[d]) == 0) day = d;
  return day >= 0;
}

// Fields are stored as they are read, so a bad later field leaves the tariff half filled; the
// caller has to drop the table on false.
bool read_entry(const std::string& value, int day, Tariff& tariff) {
  const std::vector<std::string> f = fields_of(value);
  if (day < 0)
    return f.size() == 2 && read_number(f[0], tariff.unit_price) &&
           read_number(f[1], tariff.service_unit);
  TariffRow& row = tariff.rows[size_t(day)];
  if (f.size() != 5 || (f[0] != "0" && f[0] != "1")) return false;
  row.active = f[0] == "1";
  return read_time(f[1], row.from) && read_time(f[2], row.to) &&
         read_number(f[3], row.unit_duration) && read_number(f[4], row.service_fee);
}

// An inactive row that still holds times or a fee does not count as zero, so its values survive
// the writing back.
bool is_zero(const TariffRow& r) {
  return !r.active && !r.from.hour && !r.from.minute && !r.from.second && !r.to.hour &&
         !r.to.minute && !r.to.second && !r.unit_duration && !r.service_fee;
}

}  // namespace

std::string tariff_section_parse(const std::vector<std::pair<std::string, std::string>>& entries,
                                 TariffTable& table) {
  TariffTable read{};
  for (const auto& [key, value] : entries) {
    int tariff = 0, day = 0;
    if (!read_key(key, tariff, day)) return "Der Schl\xfcssel " + key + " ist unbekannt.";
    if (!read_entry(value, day, read[size_t(tariff)]))
      return "Der Wert von " + key + " ist ung\xfcltig.";
  }
  const std::string problem = tariff_table_check(read);
  if (!problem.empty()) return problem;
  for (int day = 0; day < kDayTypes; ++day) {
    uint32_t second = 0;
    // An empty section gets this far with an all-zero table and is turned down for Monday at
    // 00:00:00. The second of the day is used as a timestamp on day 0, which gives format_time the
    // right time.
    if (tariff_gap(read, day, second))
      return std::string("Am ") + day_type_name(day) + " gilt um " +
             format_time(datetime_from_timestamp(second)) + " kein Tarif.";
  }
  table = read;
  return "";
}

void tariff_settings_read(TariffSettings& s, IniFile* file) {
  s = TariffSettings{};
  if (!file || !find_section(*file, kSection)) return;
  s.present = true;
  std::string key, value;
  while (next_setting(*file, key, value)) {
    // Indented remarks and headers: written back they would start the line.
    if (!key.empty() && (key[0] == ';' || key[0] == '[')) continue;
    s.entries.emplace_back(key, value);
  }
  const std::string reason = tariff_section_parse(s.entries, s.table);
  if (!reason.empty())
    s.note = "Tarife in ZETI.INI nicht verwendbar: " + reason + " Es gelten die eingebauten.";
}

void tariff_settings_write(const TariffSettings& s, IniOutput& out) {
  if (!s.present) return;
  out.text += std::string("[") + kSection + "]\r\n";
  if (!s.note.empty()) {  // as the user wrote it, to be mended
    for (const auto& [key, value] : s.entries) out.text += key + "=" + value + "\r\n";
    out.text += "\r\n";
    return;
  }
  // The longest line a parsed table can give, TARIF8.FT=1,23:59:59,23:59:59,65535,65535 and its
  // line end, has 43 characters.
  char line[96];
  for (int t = 0; t < kTariffCount; ++t) {
    const Tariff& tariff = s.table[size_t(t)];
    bool used = tariff.unit_price || tariff.service_unit;
    for (const TariffRow& r : tariff.rows) used = used || !is_zero(r);
    if (!used) continue;
    std::snprintf(line, sizeof line, "TARIF%d=%u,%u\r\n", t + 1, unsigned(tariff.unit_price),
                  unsigned(tariff.service_unit));
    out.text += line;
    for (int day = 0; day < kDayTypes; ++day) {
      const TariffRow& r = tariff.rows[size_t(day)];
      if (is_zero(r)) continue;
      std::snprintf(line, sizeof line, "TARIF%d.%s=%d,%02d:%02d:%02d,%02d:%02d:%02d,%u,%u\r\n",
                    t + 1, kDayCodes[day], r.active ? 1 : 0, r.from.hour, r.from.minute,
                    r.from.second, r.to.hour, r.to.minute, r.to.second, unsigned(r.unit_duration),
                    unsigned(r.service_fee));
      out.text += line;
    }
  }
  out.text += "\r\n";
}

}  // namespace zeti
