// Little-endian numbers in the database and index files, and reads at an offset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zeti {

inline uint16_t le16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t le32(const uint8_t* p) {
  return le16(p) | uint32_t(le16(p + 2)) << 16;
}
inline void put_le16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void put_le32(uint8_t* p, uint32_t v) {
  put_le16(p, v);
  put_le16(p + 2, v >> 16);
}

// Reads up to n bytes at an offset of a file, retrying after signals; the count read.
size_t read_at(int fd, uint64_t offset, uint8_t* out, size_t n);

}  // namespace zeti
