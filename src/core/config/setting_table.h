// The settings descriptor tables: one SettingTable per section of the settings file,
// one SettingDescriptor per key, each bound to the variable that holds the value.
// The first record (kind 't') names the section; a record with a null name, or the
// end of the span, ends the table. The kind letter selects both directions.
#pragma once

#include <cstdint>
#include <span>

namespace zeti {

enum SettingKind : char {
  kSettingSection = 't',     // the section header; no variable
  kSettingRectangle = 'R',   // four int16_t
  kSettingFlag = 'b',        // the mask bits of the variable's first byte
  kSettingBytes = 'c',       // `size` bytes in the byte-sequence notation
  kSettingSigned = 'd',      // int8_t, int16_t or int32_t by `size`
  kSettingUnsigned = 'u',    // uint8_t or uint16_t by `size`
  kSettingOption = 'o',      // the first byte indexes `options`
  kSettingRawText = 'r',     // char[size + 1], written as it stands
  kSettingQuotedText = 's',  // char[size + 1], written in the quoted-text form
};

struct SettingDescriptor {
  const char* name;     // key in upper case; in the first record the section name
  char kind;            // a SettingKind letter
  int8_t size;          // numbers: bytes (1, 2, 4); texts: capacity; byte sequences: count
  int32_t min;          // numbers: lower bound
  int32_t max;          // numbers: upper bound
  uint32_t mask;        // flag: owned bits; number: applied to a value read; option: applied
                        // to the first byte before writing
  void* variable;       // the bound variable
  const char* options;  // option kind: the item names, each followed by "\n"
};

// A view of a module's descriptors; the engine never keeps it beyond a call.
using SettingTable = std::span<const SettingDescriptor>;

// Longest key the engine reads; a longer key in the file is ignored.
constexpr size_t kSettingKeyMax = 31;

}  // namespace zeti
