// The byte-sequence notation of settings values, macros and the speed dial: elements
// joined by "," when written, separated by any run of separators when read. An
// element is a name of sequence_names, one character between single quotes ('a'),
// or a decimal number (its low 8 bits).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeti {

constexpr size_t kByteSequenceTextMax = 255;
constexpr size_t kByteSequenceCountMax = 256;

// The zero byte, tab, blank, ",", ".", ":" and ";".
bool is_separator(char c);

// Names first (the last entry with the code wins, unless that name would read back
// as another byte), then 'c' for 0x20-0x7E, else the decimal number. At most 255
// characters: an element that no longer fits is left out whole.
std::string format_byte_sequence(const uint8_t* bytes, size_t count);

// Exactly `count` bytes (at most 256); positions past the text are zero. The text
// ends at its end or at a zero byte.
std::string parse_byte_sequence(std::string_view text, size_t count);

}  // namespace zeti
