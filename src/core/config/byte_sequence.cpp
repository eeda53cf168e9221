#include "config/byte_sequence.h"

#include <cstdio>
#include <cstring>

#include "config/sequence_names.h"

namespace zeti {

namespace {

// The entry a reader picks for `text`: the last one whose name the text begins with,
// followed by a separator or the end.
const SequenceName* match_name(std::string_view text) {
  for (size_t i = sequence_names.size(); i-- > 0;) {
    const SequenceName& entry = sequence_names[i];
    size_t len = std::strlen(entry.name);
    if (text.size() < len || text.compare(0, len, entry.name) != 0) continue;
    if (text.size() == len || is_separator(text[len])) return &entry;
  }
  return nullptr;
}

// The name a writer uses for `code`: the last entry with the code, provided the
// reader turns that name back into the same code. NUMBERSIGN and BELL name 0x23/0x24
// and 0xA6/0xA8; read back they give 0xA6 and 0xA8, so 0x23 and 0x24 are written as
// quoted characters instead.
const char* name_for_code(uint8_t code) {
  for (size_t i = sequence_names.size(); i-- > 0;) {
    const SequenceName& entry = sequence_names[i];
    if (entry.code != code) continue;
    const SequenceName* back = match_name(entry.name);
    return back && back->code == code ? entry.name : nullptr;
  }
  return nullptr;
}

// An optionally signed decimal number at the start of `text`; its low 8 bits.
bool parse_number_byte(std::string_view text, uint8_t* out) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  if (negative) value = 0u - value;
  *out = static_cast<uint8_t>(value);
  return true;
}

}  // namespace

bool is_separator(char c) {
  return c == '\0' || c == '\t' || c == ' ' || c == ',' || c == '.' || c == ':' || c == ';';
}

std::string format_byte_sequence(const uint8_t* bytes, size_t count) {
  std::string out;
  char element[8];
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    const char* name = name_for_code(b);
    if (!name) {
      if (b >= 0x20 && b <= 0x7E) {
        std::snprintf(element, sizeof element, "'%c'", b);
      } else {
        std::snprintf(element, sizeof element, "%u", b);
      }
      name = element;
    }
    size_t len = std::strlen(name) + (out.empty() ? 0 : 1);
    if (out.size() + len > kByteSequenceTextMax) break;
    if (!out.empty()) out += ',';
    out += name;
  }
  return out;
}

std::string parse_byte_sequence(std::string_view text, size_t count) {
  if (count > kByteSequenceCountMax) count = kByteSequenceCountMax;
  text = text.substr(0, text.find('\0'));
  std::string out(count, '\0');
  for (size_t i = 0; i < count && !text.empty(); ++i) {
    if (const SequenceName* entry = match_name(text)) {
      out[i] = static_cast<char>(entry->code);
      text.remove_prefix(std::strlen(entry->name));
    } else {
      uint8_t value = 0;
      if (text.size() >= 3 && text[0] == '\'' && text[2] == '\'') {
        // The character may itself be a separator (' '), so the element's end is
        // looked for after the closing quote.
        out[i] = text[1];
        text.remove_prefix(3);
      } else if (parse_number_byte(text, &value)) {
        out[i] = static_cast<char>(value);
      }
      while (!text.empty() && !is_separator(text[0])) text.remove_prefix(1);
    }
    while (!text.empty() && is_separator(text[0])) text.remove_prefix(1);
  }
  return out;
}

}  // namespace zeti
