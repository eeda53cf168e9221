// Small text helpers of the settings module used across the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeti {

// The number right-aligned in 11 places with "." between groups of three digits,
// 14 characters: 1234567 gives "     1.234.567" (a blank stands where no digit is
// before a group).
std::string format_grouped(uint32_t number);

// The text without its blanks.
std::string remove_blanks(std::string_view text);

// Removes a double quote at the end of `text` from `text` itself and returns the rest
// after a double quote at its start.
std::string strip_quotes(std::string& text);

}  // namespace zeti
