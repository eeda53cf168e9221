/*
 * Parses and writes blocks of 16 counted strings and looks up single strings by number. res_string
 * parses the whole entry, so one bad length fails every string in it.
 */
#include "download/string_table.h"

namespace zeti {

bool string_block_parse(std::span<const uint8_t> data, StringBlock& out) {
  size_t pos = 0;
  for (std::string& s : out) {
    s.clear();
    if (pos >= data.size()) continue;
    size_t len = data[pos++];
    // pos is at most data.size() here, so the subtraction cannot wrap.
    if (data.size() - pos < len) return false;
    s.assign(reinterpret_cast<const char*>(data.data() + pos), len);
    pos += len;
  }
  return true;
}

bool string_block_write(const StringBlock& block, std::vector<uint8_t>& out) {
  // Lengths are tested before the first push, so a refused block leaves `out` unchanged.
  for (const std::string& s : block)
    if (s.size() > kMaxStringLength) return false;
  for (const std::string& s : block) {
    out.push_back(uint8_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  return true;
}

bool res_string(const ResourceFile& file, uint16_t n, std::string& out) {
  out.clear();
  ResourceEntry entry;
  StringBlock block;
  if (!find_resource(file, kResString, n ? string_block_number(n) : 0, entry) ||
      !string_block_parse(res_data(file, entry), block))
    return false;
  if (n) {
    // String 35 is block[3] of entry (35 >> 4) + 1 = 3.
    out = block[n & 15];
  } else {
    for (const std::string& s : block) {
      if (!s.empty()) {
        out = s;
        break;
      }
    }
  }
  if (out.size() > kMaxStringLength) out.resize(kMaxStringLength);
  return !out.empty();
}

}  // namespace zeti
