// Code page 437, the PC character set of page text and the databases, to Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace zeti {

char32_t cp437_to_unicode(uint8_t byte);
// Appends the UTF-8 form of a code page 437 byte.
void append_cp437_as_utf8(std::string& out, uint8_t byte);

}  // namespace zeti
