// Bounds-checked little-endian reading and writing of resource data. A cursor that
// runs past its end stops, remembers the failure and reads zeros from then on, so a
// parser checks `ok` once at the end instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeti {

struct ByteCursor {
  std::span<const uint8_t> data;
  size_t pos = 0;
  bool ok = true;
};

inline bool cursor_has(ByteCursor& c, size_t n) {
  if (c.ok && c.data.size() - c.pos >= n) return true;
  c.ok = false;
  return false;
}

inline uint8_t cursor_u8(ByteCursor& c) {
  return cursor_has(c, 1) ? c.data[c.pos++] : 0;
}

inline uint16_t cursor_u16(ByteCursor& c) {
  if (!cursor_has(c, 2)) return 0;
  uint16_t v = uint16_t(c.data[c.pos] | c.data[c.pos + 1] << 8);
  c.pos += 2;
  return v;
}

inline int16_t cursor_i16(ByteCursor& c) {
  return int16_t(cursor_u16(c));
}

inline uint32_t cursor_u32(ByteCursor& c) {
  uint32_t lo = cursor_u16(c);
  return lo | uint32_t(cursor_u16(c)) << 16;
}

// A NUL-terminated string; the NUL must lie inside the data.
inline std::string cursor_cstring(ByteCursor& c) {
  if (!c.ok) return {};
  for (size_t i = c.pos; i < c.data.size(); ++i) {
    if (c.data[i] == 0) {
      std::string s(reinterpret_cast<const char*>(c.data.data() + c.pos), i - c.pos);
      c.pos = i + 1;
      return s;
    }
  }
  c.ok = false;
  return {};
}

inline void put_u8(std::vector<uint8_t>& out, uint8_t v) {
  out.push_back(v);
}
inline void put_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  put_u16(out, uint16_t(v));
  put_u16(out, uint16_t(v >> 16));
}
inline void put_cstring(std::vector<uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

}  // namespace zeti
