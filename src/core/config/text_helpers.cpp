/*
 * Lays out a number in fixed columns and strips blanks or quotes from text, each function working
 * on its own.
 */
#include "config/text_helpers.h"

#include <cstdio>

namespace zeti {

std::string format_grouped(uint32_t number) {
  char digits[16];
  // A uint32_t has at most ten digits, so the first of the eleven places is always blank.
  std::snprintf(digits, sizeof digits, "%11lu", static_cast<unsigned long>(number));
  std::string out;
  for (int i = 0; i < 11; ++i) {
    // Groups of three counted from the right start at positions 2, 5 and 8.
    if (i == 2 || i == 5 || i == 8) out += digits[i - 1] == ' ' ? ' ' : '.';
    out += digits[i];
  }
  return out;
}

std::string remove_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string strip_quotes(std::string& text) {
  // The end goes first, so a lone quote leaves nothing for the front test.
  if (!text.empty() && text.back() == '"') text.pop_back();
  size_t start = !text.empty() && text.front() == '"' ? 1 : 0;
  return text.substr(start);
}

}  // namespace zeti
