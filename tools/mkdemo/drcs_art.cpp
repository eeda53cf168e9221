#include "drcs_art.h"

#include <vector>

#include "cept.h"

namespace mkdemo {

namespace {

constexpr int kWidth = 12, kRows = 10;

// One pattern row: 0x2C for an empty row, 0x2D for a full one, else two bytes of six
// pixels each (bit 5 the leftmost) with bit 6 set.
std::string pattern_row(std::string_view line) {
  int bits = 0;
  for (int k = 0; k < kWidth; ++k)
    if (k < static_cast<int>(line.size()) && line[k] == '#') bits |= 1 << (kWidth - 1 - k);
  if (bits == 0) return byte(0x2C);
  if (bits == 0xFFF) return byte(0x2D);
  return byte(0x40 | bits >> 6) + byte(0x40 | (bits & 0x3F));
}

}  // namespace

std::string drcs_define(int first_code, std::initializer_list<std::string_view> art) {
  const std::vector<std::string_view> lines(art);
  size_t width = 0;
  for (std::string_view l : lines) width = std::max(width, l.size());
  // US 0x23 0x20: set 0; 0x28 0x20 0x40: clear it; 0x47: 12 x 10; 0x41: two colours.
  std::string s = byte(0x1F) + "\x23\x20\x28\x20\x40\x47\x41";
  s += byte(0x1F) + "\x23" + byte(first_code);
  for (size_t top = 0; top < lines.size(); top += kRows) {
    for (size_t left = 0; left < width; left += kWidth) {
      s += byte(0x30);  // colour plane 0
      for (size_t y = top; y < top + kRows; ++y) {
        std::string_view line = y < lines.size() ? lines[y] : std::string_view();
        line = left < line.size() ? line.substr(left, kWidth) : std::string_view();
        s += pattern_row(line);
      }
    }
  }
  return s;
}

std::string drcs_into_g3() {
  return byte(0x1B) + "\x2B\x20\x40";
}

std::string drcs(int code) {
  return byte(0x1D) + byte(code);
}

}  // namespace mkdemo
