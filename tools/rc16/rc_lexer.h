// Tokens of a resource script. Strings are already converted to the Windows
// character set; numbers are decimal or 0x hexadecimal with an optional L or U.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeti_rc16 {

struct RcToken {
  enum Kind { Name, Number, String, Punct, Directive, End } kind = End;
  std::string text;   // name, string bytes, punctuation character, directive line
  int64_t value = 0;  // Number
  int line = 0;
};

// False with `error` ("line: text" is built by the caller from `error_line`).
bool rc_tokenize(std::string_view source, std::vector<RcToken>& out, std::string& error,
                 int& error_line);

}  // namespace zeti_rc16
