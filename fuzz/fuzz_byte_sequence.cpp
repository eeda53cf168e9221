// parse_byte_sequence and parse_quoted on any text; what they give, written again in
// their notation, must read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/byte_sequence.h"
#include "config/quoted_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t count = data[0];  // 0-255; counts past 256 are cut
  if (count == 255) count = 1000;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string bytes = zeti::parse_byte_sequence(text, count);
  if (bytes.size() != (count > 256 ? 256 : count)) std::abort();
  // A setting writes the bytes up to the first zero byte.
  std::string used = bytes.substr(0, bytes.find('\0'));
  std::string again =
      zeti::format_byte_sequence(reinterpret_cast<const uint8_t*>(used.data()), used.size());
  if (again.size() > zeti::kByteSequenceTextMax) std::abort();
  std::string back = zeti::parse_byte_sequence(again, used.size());
  // A text cut at 255 characters keeps a prefix of the bytes, the rest zero.
  size_t kept = back.find('\0');
  if (kept == std::string::npos) kept = back.size();
  if (back.compare(0, kept, used, 0, kept) != 0) std::abort();
  if (kept < used.size() && again.size() + 20 < zeti::kByteSequenceTextMax) std::abort();

  std::string quoted = zeti::parse_quoted(text);
  if (quoted.size() > zeti::kQuotedTextMax) std::abort();
  if (zeti::parse_quoted("\"" + zeti::format_quoted(quoted) + "\"") != quoted) std::abort();
  return 0;
}
