/*
 * Converts text byte for byte between the two character sets through a pair of lookup tables,
 * built together on first use and then shared, so a result is as long as its input.
 */
#include "ui/code_pages.h"

#include <array>
#include <cstdint>

#include "decoder/cp437.h"
#include "ui/cp1252.h"

namespace zeti {

namespace {

struct Tables {
  std::array<char, 256> to_windows{}, to_dos{};
  Tables() {
    to_windows.fill('?');
    to_dos.fill('?');
    for (int b = 0; b < 256; ++b) {
      // Control bytes map to themselves, so line feeds survive.
      const int w =
          b < 0x20 || b == 0x7F ? b : cp1252_from_code_point(cp437_to_unicode(uint8_t(b)));
      // Leaves the '?' from the fill in place.
      if (w < 0) continue;
      to_windows[size_t(b)] = char(w);
      to_dos[size_t(w)] = char(b);
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

std::string convert(std::string_view text, const std::array<char, 256>& table) {
  std::string out(text);
  for (char& c : out) c = table[uint8_t(c)];
  return out;
}

}  // namespace

std::string dos_to_windows(std::string_view text) {
  return convert(text, tables().to_windows);
}

std::string windows_to_dos(std::string_view text) {
  return convert(text, tables().to_dos);
}

}  // namespace zeti
