// Small builders for hand-made resource file fixtures.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace res_bytes {

using Bytes = std::vector<uint8_t>;

inline void u16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void u32(Bytes& b, uint32_t v) {
  u16(b, v & 0xFFFF);
  u16(b, v >> 16);
}
inline void str(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}
// An entry with numeric type and number; `size` overrides the size field.
inline void entry(Bytes& b, unsigned type, unsigned number, const Bytes& data, int64_t size = -1) {
  b.push_back(0xFF);
  u16(b, type);
  b.push_back(0xFF);
  u16(b, number);
  u16(b, 0x1030);
  u32(b, size < 0 ? uint32_t(data.size()) : uint32_t(size));
  b.insert(b.end(), data.begin(), data.end());
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace res_bytes
