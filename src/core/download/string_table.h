// String tables: string n lies in the string-table entry numbered (n >> 4) + 1, which
// holds 16 counted strings (a length byte and that many bytes); string n is the
// (n & 15)-th of them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "download/resource_file.h"

namespace zeti {

using StringBlock = std::array<std::string, 16>;

constexpr size_t kMaxStringLength = 255;  // strings are read into a 255-character buffer

// Strings missing at the end of the data count as empty; a length running past the
// data makes the block invalid.
bool string_block_parse(std::span<const uint8_t> data, StringBlock& out);
// False when a string is longer than 255 bytes.
bool string_block_write(const StringBlock& block, std::vector<uint8_t>& out);

constexpr uint16_t string_block_number(uint16_t n) {
  return uint16_t((n >> 4) + 1);
}

// String n, cut at 255 characters; number 0 takes the first non-empty string of the
// first string table. False (and an empty text) when there is no such string or it
// is empty.
bool res_string(const ResourceFile& file, uint16_t n, std::string& out);

}  // namespace zeti
