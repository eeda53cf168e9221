/*
 * Moves values between the variables bound in a SettingTable and the KEY=VALUE text of one
 * section. For reading, read_section finds the header, next_setting hands over one split line at a
 * time, and parse_setting picks a parser by the descriptor's kind; for writing, write_section
 * joins the lines that format_setting builds. The read position lies in the caller's IniFile, so
 * find_section has to run before next_setting. Lines arrive upper-cased outside quotes, so section
 * names, keys and option items must be in upper case to match.
 */
#include "config/ini_engine.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "config/byte_sequence.h"
#include "config/quoted_text.h"

namespace zeti {

namespace {

bool is_key_kind(char kind) {
  switch (kind) {
    case kSettingRectangle:
    case kSettingFlag:
    case kSettingBytes:
    case kSettingSigned:
    case kSettingUnsigned:
    case kSettingOption:
    case kSettingRawText:
    case kSettingQuotedText: return true;
    default: return false;
  }
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text[0])) text.remove_prefix(1);
  return text;
}

// A text variable: `size` characters and its terminating zero byte.
std::string_view text_variable(const SettingDescriptor& d) {
  if (d.size <= 0) return {};
  const char* text = static_cast<const char*>(d.variable);
  return std::string_view(text, strnlen(text, static_cast<size_t>(d.size)));
}

// Copies up to `size` characters and zeroes the rest of the first `size` bytes; the
// byte after them is never written.
void store_text(const SettingDescriptor& d, std::string_view value) {
  if (d.size <= 0) return;
  size_t size = static_cast<size_t>(d.size);
  char* text = static_cast<char*>(d.variable);
  // Clearing first removes the tail of a longer old text: "AB" over "WXYZ" with size 4 leaves A, B
  // and two zeros. A value of `size` characters or more relies on the zero byte already standing
  // behind them.
  std::memset(text, 0, size);
  std::memcpy(text, value.data(), value.size() < size ? value.size() : size);
}

// A signed 32-bit decimal: blanks and tabs skipped, an optional sign, then digits up
// to the first other character; no digits give 0. Overflow wraps.
int32_t parse_decimal(std::string_view text) {
  text = skip_blanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  // Negating in unsigned arithmetic keeps the lowest value defined: "-2147483648" collects
  // 0x80000000, and 0 minus that is 0x80000000 again, which casts to INT32_MIN.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// The mask comes before the bounds: with mask 0xFF and bounds 0 to 50, "300" becomes 44 and is
// stored as 44, while "200" is clamped to 50. Text without digits counts as 0 and is then clamped
// too. A size other than 1, 2 or 4 stores nothing.
void parse_number(const SettingDescriptor& d, std::string_view value) {
  int32_t v = static_cast<int32_t>(static_cast<uint32_t>(parse_decimal(value)) & d.mask);
  if (v < d.min) v = d.min;
  if (v > d.max) v = d.max;
  switch (d.size) {
    case 1: {
      uint8_t b = static_cast<uint8_t>(v);
      std::memcpy(d.variable, &b, 1);
      break;
    }
    case 2: {
      uint16_t w = static_cast<uint16_t>(v);
      std::memcpy(d.variable, &w, 2);
      break;
    }
    case 4: std::memcpy(d.variable, &v, 4); break;
    default: break;
  }
}

// One "%d" field of a scanf pattern: optional white space, a sign, digits.
bool scan_int16(std::string_view& text, int16_t* out) {
  while (!text.empty() && (is_blank(text[0]) || text[0] == '\n' || text[0] == '\r' ||
                           text[0] == '\v' || text[0] == '\f'))
    text.remove_prefix(1);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  int64_t v = 0;
  // The guard stops v from growing once it is above 0x8000, but the loop still consumes the
  // remaining digits. "99999999" thus ends as 99999 and is clamped to 32767, with the view
  // standing after the whole number.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (v <= 0x8000) v = v * 10 + (text[i] - '0');
  if (negative) v = -v;
  if (v > INT16_MAX) v = INT16_MAX;
  if (v < INT16_MIN) v = INT16_MIN;
  *out = static_cast<int16_t>(v);
  text.remove_prefix(i);
  return true;
}

// The pattern " %d, %d, %d, %d": scanning stops at the first field that does not
// parse, and that field and the ones after it keep their values.
void parse_rectangle(const SettingDescriptor& d, std::string_view value) {
  int16_t* fields = static_cast<int16_t*>(d.variable);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // The "," follows the number directly; blanks may stand only after it.
      if (value.empty() || value[0] != ',') return;
      value.remove_prefix(1);
    }
    int16_t field;
    if (!scan_int16(value, &field)) return;
    std::memcpy(&fields[i], &field, sizeof field);
  }
}

// The owned bits are cleared first, so a text that matches none of the three words ends as off.
// Only the beginning is compared: "ONLY" and "10" switch on just as "ON" and "1" do. Bits outside
// the mask survive, which lets several flags share one byte.
void parse_flag(const SettingDescriptor& d, std::string_view value) {
  uint8_t* byte = static_cast<uint8_t*>(d.variable);
  uint8_t mask = static_cast<uint8_t>(d.mask);
  *byte = static_cast<uint8_t>(*byte & ~mask);
  if (value.starts_with("TRUE") || value.starts_with("ON") || value.starts_with("1"))
    *byte = static_cast<uint8_t>(*byte | mask);
}

// The option list walk: each item ends with "\n"; the index counts every item.
void parse_option(const SettingDescriptor& d, std::string_view value) {
  if (!d.options) return;
  std::string_view list(d.options);
  for (unsigned index = 0;; ++index) {
    size_t end = list.find('\n');
    if (end == std::string_view::npos) return;
    // The match is exact, trailing blanks included, and the first equal item wins. With options
    // "OFF\nON\n", "ON" stores 1; a value equal to no item leaves the variable as it was.
    if (list.substr(0, end) == value) {
      *static_cast<uint8_t*>(d.variable) = static_cast<uint8_t>(index);
      return;
    }
    list.remove_prefix(end + 1);
  }
}

std::string_view option_item(const SettingDescriptor& d, unsigned index) {
  if (!d.options) return {};
  std::string_view list(d.options);
  for (unsigned i = 0;; ++i) {
    size_t end = list.find('\n');
    if (end == std::string_view::npos) return {};  // no item with this index
    if (i == index) return list.substr(0, end);
    list.remove_prefix(end + 1);
  }
}

std::string format_value(const SettingDescriptor& d) {
  char buf[64];
  switch (d.kind) {
    case kSettingRectangle: {
      int16_t f[4];
      std::memcpy(f, d.variable, sizeof f);
      std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", f[0], f[1], f[2], f[3]);
      return buf;
    }
    case kSettingFlag:
      return (*static_cast<const uint8_t*>(d.variable) & d.mask) ? "TRUE" : "FALSE";
    case kSettingBytes: {
      const uint8_t* bytes = static_cast<const uint8_t*>(d.variable);
      size_t count = d.size > 0 ? static_cast<size_t>(d.size) : 0;
      // Writing ends at the first zero byte, because parse_byte_sequence fills positions past the
      // text with zeros: of the bytes 5, 0, 7 only the 5 is written, and they read back as 5, 0,
      // 0.
      size_t used = 0;
      while (used < count && bytes[used] != 0) ++used;
      return format_byte_sequence(bytes, used);
    }
    case kSettingSigned:
    case kSettingUnsigned: {
      bool is_signed = d.kind == kSettingSigned;
      // Stays 0 for a size other than 1, 2 or 4. The byte 0xFF prints as -1 when signed and as 255
      // when unsigned.
      long long v = 0;
      if (d.size == 1) {
        uint8_t b;
        std::memcpy(&b, d.variable, 1);
        v = is_signed ? static_cast<int8_t>(b) : b;
      } else if (d.size == 2) {
        uint16_t w;
        std::memcpy(&w, d.variable, 2);
        v = is_signed ? static_cast<int16_t>(w) : w;
      } else if (d.size == 4) {
        uint32_t l;
        std::memcpy(&l, d.variable, 4);
        v = is_signed ? static_cast<int32_t>(l) : static_cast<long long>(l);
      }
      std::snprintf(buf, sizeof buf, "%lld", v);
      return buf;
    }
    case kSettingOption:
      // An index without an item gives an empty value; when that is read back, parse_option keeps
      // the variable unless the list holds an empty item.
      return std::string(option_item(d, *static_cast<const uint8_t*>(d.variable) & d.mask));
    case kSettingRawText: return std::string(text_variable(d));
    case kSettingQuotedText: return "\"" + format_quoted(text_variable(d)) + "\"";
    default: return {};
  }
}

}  // namespace

bool split_at(std::string_view text, char separator, std::string* key, std::string* value) {
  text = skip_blanks(text);
  size_t at = text.find(separator);
  if (key) key->assign(text.substr(0, at));
  if (value) value->clear();
  if (at == std::string_view::npos) return false;
  // Only leading blanks go: "MODE=ON " keeps its last blank, and the value then differs from an
  // option item "ON".
  if (value) value->assign(skip_blanks(text.substr(at + 1)));
  return true;
}

void parse_setting(const SettingDescriptor& d, std::string_view value) {
  if (!d.variable) return;
  switch (d.kind) {
    case kSettingRectangle: parse_rectangle(d, value); break;
    case kSettingFlag: parse_flag(d, value); break;
    case kSettingBytes:
      if (d.size > 0) {
        // The result has exactly `size` bytes, so no old byte remains behind a shorter sequence.
        std::string bytes = parse_byte_sequence(value, static_cast<size_t>(d.size));
        std::memcpy(d.variable, bytes.data(), bytes.size());
      }
      break;
    case kSettingSigned:
    case kSettingUnsigned: parse_number(d, value); break;
    case kSettingOption: parse_option(d, value); break;
    case kSettingRawText: store_text(d, value); break;
    case kSettingQuotedText: store_text(d, parse_quoted(value)); break;
    default: break;
  }
}

std::string format_setting(const SettingDescriptor& d) {
  if (!d.name) return {};
  if (d.kind == kSettingSection) return "[" + std::string(d.name) + "]\r\n";
  if (!d.variable || !is_key_kind(d.kind)) return {};
  return std::string(d.name) + "=" + format_value(d) + "\r\n";
}

bool find_section(IniFile& file, std::string_view name) {
  // Starting over lets sections be read in any order, whatever their order in the file.
  file.pos = 0;
  std::string line;
  while (read_setting_line(file, line)) {
    if (!line.empty() && line[0] == '[' && line.compare(1, name.size(), name) == 0) return true;
  }
  return false;
}

bool next_setting(IniFile& file, std::string& key, std::string& value) {
  std::string line;
  while (read_setting_line(file, line)) {
    if (line.empty() || line[0] == ';') continue;
    // The "[" line is already consumed here, so a caller must stop at false: a further call would
    // return keys of the following section.
    if (line[0] == '[') return false;
    return split_at(line, '=', &key, &value);
  }
  return false;
}

bool read_section(SettingTable table, IniFile* file) {
  if (!file) return false;
  if (table.empty() || !table[0].name) return true;
  if (!find_section(*file, table[0].name)) return true;
  std::string key, value;
  while (next_setting(*file, key, value)) {
    if (key.size() > kSettingKeyMax) continue;
    // Entry 0 is the section record. The search does not stop at a match, so entries that share a
    // key all receive the value.
    for (size_t i = 1; i < table.size() && table[i].name; ++i) {
      if (key == table[i].name) parse_setting(table[i], value);
    }
  }
  return true;
}

bool write_section(SettingTable table, IniOutput* out) {
  if (!out) return false;
  for (size_t i = 0; i < table.size() && table[i].name; ++i) out->text += format_setting(table[i]);
  out->text += "\r\n";
  return true;
}

}  // namespace zeti
