// The value reader of macro arguments. Outside quotes, separators (NUL, tab, blank,
// ",", ".", ":") are skipped and ";" ends the arguments (the rest is a comment).
// A value is:
//   - each character of a quoted text; inside it \ddd is an octal byte (three
//     digits) and a backslash before anything else takes that character;
//   - a number: decimal, or hexadecimal after "0X"; its low 8 bits;
//   - any other token read as one byte of the byte-sequence notation: a name such as
//     CR, INI, TER or DCT, or one character in single quotes; else 0.
// The value 0 is the one-second pause of SEND.
#pragma once

#include <cstdint>
#include <string_view>

#include "session/macro_context.h"

namespace zeti {

// The number at the start of `text` (which begins with a digit); `length` gets the
// characters it took. Wraps at 32 bits; callers keep the bits they need.
uint32_t macro_number(std::string_view text, size_t& length);

// The next value of the argument text, or -1 when it is used up (the state then
// becomes idle).
int macro_read_value(MacroContext& m);

// One word of CLEAR and WAIT arguments.
struct MacroWord {
  enum Kind { End, Word, Quote } kind = End;
  std::string_view text;  // Word: the word; Quote: the rest after the double quote
  bool keyword = false;   // Word: a separator or the end follows it
};
MacroWord macro_next_word(MacroContext& m);

}  // namespace zeti
