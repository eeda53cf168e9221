// The Windows character set (code page 1252) to and from UTF-8. Texts inside the
// core are cp1252 bytes; sources written in UTF-8 and the front end convert here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeti {

// The cp1252 byte of a code point, or -1 when cp1252 lacks it (including the C1
// controls U+0080 to U+009F and the five unassigned bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D).
int cp1252_from_code_point(uint32_t cp);
// The code point of a byte; 0 for the five unassigned bytes.
uint32_t cp1252_to_code_point(uint8_t byte);

// False on malformed UTF-8 or a character cp1252 lacks; `bad_offset` then gets the
// byte offset of the offending sequence.
bool cp1252_from_utf8(std::string_view utf8, std::string& out, size_t* bad_offset = nullptr);
// Unassigned bytes become U+FFFD.
std::string cp1252_to_utf8(std::string_view text);

}  // namespace zeti
