// Reads the input as a settings file's section TARIFE: a section that is taken must
// be a table that covers every day once, and what the program writes of it, taken
// or kept as written, must read back to the same file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calendar/tariff_settings.h"

namespace {

std::string read_then_write(std::string_view bytes, zeti::TariffSettings& s) {
  zeti::IniFile file = zeti::ini_from_bytes(bytes);
  zeti::tariff_settings_read(s, &file);
  zeti::IniOutput out;
  zeti::tariff_settings_write(s, out);
  return out.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = "[TARIFE]\r\n" + std::string(reinterpret_cast<const char*>(data), size);
  zeti::TariffSettings s;
  const std::string written = read_then_write(input, s);
  if (s.note.empty()) {
    if (!zeti::tariff_table_check(s.table).empty()) std::abort();
    for (int day = 0; day < zeti::kDayTypes; ++day) {
      uint32_t second = 0;
      if (zeti::tariff_gap(s.table, day, second)) std::abort();
    }
  }
  zeti::TariffSettings again;
  if (read_then_write(written, again) != written || again.note != s.note) std::abort();
  return 0;
}
