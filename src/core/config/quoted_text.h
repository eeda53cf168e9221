// The quoted-text form of settings values: bytes 0x00-0x1F and 0x80-0xFF as a
// backslash and three octal digits (0xFC is \374), a double quote as \" and a
// backslash as \\; every other byte as it stands. The surrounding double quotes
// are the writer's.
#pragma once

#include <string>
#include <string_view>

namespace zeti {

constexpr size_t kQuotedTextMax = 255;

std::string format_quoted(std::string_view text);

// Skips a leading double quote, then reads up to the end or the first unescaped
// double quote: \" and \\ give the character, a backslash and one to three octal
// digits the byte of that value, a backslash before anything else a zero byte that
// ends the text. At most 255 characters.
std::string parse_quoted(std::string_view text);

}  // namespace zeti
