// The scrambled-text form of passwords: each plain byte becomes two characters, the
// byte's low nibble and its high nibble, each XORed with the low five bits of a
// running 8-bit counter that starts at the plain text's length, each with a fixed bit
// outside its nibble set so that neither character is ever a zero byte. The result
// is stored as a quoted text.
#pragma once

#include <string>
#include <string_view>

namespace zeti {

std::string scramble_text(std::string_view plain);

// The counter starts at half the scrambled length; a lone last character is ignored.
std::string unscramble_text(std::string_view scrambled);

}  // namespace zeti
