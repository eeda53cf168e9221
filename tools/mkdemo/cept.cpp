/*
 * Builds each piece of a page as a byte string that callers join with +. Most functions only
 * assemble codes, while text() first decodes UTF-8 and maps it to the page's character sets. Input
 * that cannot be expressed, a character or a repeat count, ends the program with a message, so a
 * faulty page is not written out silently.
 */
#include "cept.h"

#include <cstdio>
#include <cstdlib>

namespace mkdemo {

namespace {

constexpr char kUs = 0x1F, kEsc = 0x1B, kSs2 = 0x19;
constexpr int kDiaeresis = 0x48;  // non-spacing diaeresis of the supplementary set

// Reads one UTF-8 sequence at text[i] and advances i; 0xFFFD for a broken one.
char32_t next_code_point(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  // Gives the number of bytes after the lead byte; -1 marks a stray continuation byte. On a broken
  // sequence only the lead byte has been consumed.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > text.size()) return 0xFFFD;
  // The shifted mask drops the length bits: "ä" is C3 A4, so 0xC3 & 0x1F = 3, and 3 << 6 | 0x24 =
  // 0xE4.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return cp;
}

}  // namespace

// Returns a string, not a char, so that a sum of codes concatenates instead of adding numbers.
std::string byte(int value) {
  return std::string(1, static_cast<char>(value));
}

std::string page_begin(Format format) {
  std::string s;
  // The std::string around the literal is needed: a char plus a plain literal would be pointer
  // arithmetic.
  s += kUs + std::string("\x2D") + (format == Format::Columns80 ? "\x43" : "\x41");
  s += kUs + std::string("\x2F\x42");  // reset with clearing, parallel attributes
  s += kUs + std::string("\x26\x21");  // redefinable colours and DRCS colours reset
  s += byte(0x14);                     // COF: no cursor on pages that take no input
  return s;
}

std::string at(int column, int row) {
  // Column 62 gives 0x7F, the last 7-bit value. at(5, 2) yields 1F 43 46; at(70, 2) yields 1F 28
  // 43 42 47, with 70 split into 1 and 6.
  if (column <= 62) return kUs + byte(0x41 + row) + byte(0x41 + column);
  return kUs + byte(0x28) + byte(0x41 + row) + byte(0x41 + column / 64) + byte(0x41 + column % 64);
}

std::string text(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = next_code_point(utf8, i);
    if (cp >= 0x20 && cp < 0x7E) {
      out += static_cast<char>(cp);
      continue;
    }
    switch (cp) {
      // The accent precedes its letter: "ä" becomes 19 48 61.
      case U'ä': out += kSs2 + byte(kDiaeresis) + "a"; continue;
      case U'ö': out += kSs2 + byte(kDiaeresis) + "o"; continue;
      case U'ü': out += kSs2 + byte(kDiaeresis) + "u"; continue;
      case U'Ä': out += kSs2 + byte(kDiaeresis) + "A"; continue;
      case U'Ö': out += kSs2 + byte(kDiaeresis) + "O"; continue;
      case U'Ü': out += kSs2 + byte(kDiaeresis) + "U"; continue;
      case U'ß': out += kSs2 + byte(0x7B); continue;
      case U'°': out += kSs2 + byte(0x30); continue;
      default: break;
    }
    std::fprintf(stderr, "mkdemo: Zeichen U+%04X in \"%.*s\" nicht darstellbar\n",
                 static_cast<unsigned>(cp), static_cast<int>(utf8.size()), utf8.data());
    std::exit(1);
  }
  return out;
}

int text_width(std::string_view utf8) {
  int n = 0;
  // Counts the bytes that are not UTF-8 continuations, so "für" with its 4 bytes gives 3.
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string repeat(int count) {
  // The count travels in one byte from 0x41 to 0x7F, which sets the limit of 63.
  if (count < 1 || count > 63) {
    std::fprintf(stderr, "mkdemo: Wiederholung %d ausserhalb 1 bis 63\n", count);
    std::exit(1);
  }
  return byte(0x12) + byte(0x40 + count);
}

std::string run(char c, int count) {
  std::string s(1, c);
  // For count 100 the character is followed by repeats of 63 and 36. A count below 1 still writes
  // the character once.
  for (int left = count - 1; left > 0; left -= 63) s += repeat(left < 63 ? left : 63);
  return s;
}

std::string csi(std::initializer_list<int> values, char final_byte) {
  std::string s = byte(0x9B);
  bool first = true;
  for (int v : values) {
    if (!first) s += ';';
    s += std::to_string(v);
    first = false;
  }
  return s + final_byte;
}

std::string screen_background(Colour c) {
  return kEsc + std::string("\x23\x20") + byte(0x50 + c);
}

std::string row_background(Colour c) {
  return kEsc + std::string("\x23\x21") + byte(0x50 + c);
}

// Each byte carries two bits of every component: bits 5 and 2 red, 4 and 1 green,
// 3 and 0 blue; the first byte the high two bits, the second the low two.
std::string define_colours(int first, std::initializer_list<Rgb4> colours) {
  std::string s = kUs + std::string("\x26") + std::to_string(first);
  auto pair_byte = [](const Rgb4& c, int shift) {
    const int r = c.r >> shift & 3, g = c.g >> shift & 3, b = c.b >> shift & 3;
    // Red 15, green 8, blue 0 gives 0x74 for the high bits and 0x64 for the low ones.
    return byte(0x40 | (r >> 1) << 5 | (g >> 1) << 4 | (b >> 1) << 3 | (r & 1) << 2 | (g & 1) << 1 |
                (b & 1));
  };
  for (const Rgb4& c : colours) s += pair_byte(c, 2) + pair_byte(c, 0);
  return s;
}

}  // namespace mkdemo
