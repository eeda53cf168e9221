/*
 * Converts between bytes and their escaped text; parse_quoted undoes format_quoted for texts of up
 * to 255 bytes, zero bytes included.
 */
#include "config/quoted_text.h"

#include <cstdint>

namespace zeti {

std::string format_quoted(std::string_view text) {
  std::string out;
  for (char ch : text) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c < 0x20 || c >= 0x80) {
      out += '\\';
      // Three digits are written even for small values, so a digit that follows in the text is not
      // taken into the escape. 0xFC splits into 3, 7 and 4.
      out += static_cast<char>('0' + (c >> 6));
      out += static_cast<char>('0' + ((c >> 3) & 7));
      out += static_cast<char>('0' + (c & 7));
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string parse_quoted(std::string_view text) {
  std::string out;
  size_t i = 0;
  if (i < text.size() && text[i] == '"') ++i;
  while (i < text.size() && text[i] != '"' && out.size() < kQuotedTextMax) {
    char c = text[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    char next = i < text.size() ? text[i] : '\0';
    if (next == '"' || next == '\\') {
      out += next;
      ++i;
    } else if (next >= '0' && next <= '7') {
      // At most three digits, as written: a digit that follows an escape is text.
      unsigned value = 0;
      for (int n = 0; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n)
        value = value * 8 + static_cast<unsigned>(text[i++] - '0');
      // Three octal digits reach 511, so only the low 8 bits are kept: \777 gives 0xFF.
      out += static_cast<char>(value & 0xFF);
    } else {
      break;  // the zero byte that ends the text
    }
  }
  return out;
}

}  // namespace zeti
