// Section TARIFE: the tariffs a run starts with, where the user wrote them into the
// settings file by hand. Without the section every run starts with the built-in
// tariffs, and the program never adds it; the tariff manager's changes last only for
// the run, so the section is written back as it was read.
//
//   [TARIFE]
//   TARIF1=23,60                          unit price (Pf), service unit (s)
//   TARIF1.MO=1,08:00:00,17:59:59,360,6   active, from, to, unit (s), fee (Pf)
//
// Day types MO DI MI DO FR SA SO and FT (holiday); rows not given are inactive and
// zero. The active windows of every day type must cover the whole day without
// overlapping; a section that does not is not used (the built-in tariffs apply, with
// a note) and is written back unchanged for the user to mend.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "calendar/tariffs.h"
#include "config/ini_file.h"

namespace zeti {

struct TariffSettings {
  TariffTable table = tariff_builtin();                      // what a run starts with
  bool present = false;                                      // the file has the section
  std::vector<std::pair<std::string, std::string>> entries;  // its keys and values as read
  std::string note;  // German: why the section is not used; empty when it is
};

// The table the section's entries describe; the reason (German, ending with ".")
// when they describe none that can be used.
std::string tariff_section_parse(const std::vector<std::pair<std::string, std::string>>& entries,
                                 TariffTable& table);
void tariff_settings_read(TariffSettings& s, IniFile* file);
void tariff_settings_write(const TariffSettings& s, IniOutput& out);

}  // namespace zeti
