// CRC-32 with the reflected polynomial 0xEDB88320 (the table of the ISO-HDLC CRC-32),
// no final XOR. Downloaded files are checked with it from the start value 0xFFFFFFFF,
// so their sum is the complement of the usual CRC-32: "123456789" gives 0x340BC6D9.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeti {

constexpr std::array<uint32_t, 256> make_crc32_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t v = i;
    for (int bit = 0; bit < 8; ++bit) v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
    table[i] = v;
  }
  return table;
}

inline constexpr std::array<uint32_t, 256> kCrc32Table = make_crc32_table();

constexpr uint32_t crc32_step(uint32_t crc, uint8_t byte) {
  return (crc >> 8) ^ kCrc32Table[(crc ^ byte) & 0xFF];
}

// Slice k holds the change of a byte followed by k zero bytes, so sixteen bytes take
// sixteen independent lookups instead of a chain of sixteen dependent steps.
constexpr std::array<std::array<uint32_t, 256>, 16> make_crc32_slices() {
  std::array<std::array<uint32_t, 256>, 16> slices{};
  slices[0] = kCrc32Table;
  for (int k = 1; k < 16; ++k)
    for (unsigned i = 0; i < 256; ++i) slices[k][i] = crc32_step(slices[k - 1][i], 0);
  return slices;
}

inline constexpr std::array<std::array<uint32_t, 256>, 16> kCrc32Slices = make_crc32_slices();

// The steps over `count` bytes; the same result as crc32_step byte by byte.
inline uint32_t crc32_update(uint32_t crc, const uint8_t* bytes, size_t count) {
  const auto& t = kCrc32Slices;
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const uint8_t* b = bytes + i;
    const uint32_t low =
        crc ^ (uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    crc = t[15][low & 0xFF] ^ t[14][(low >> 8) & 0xFF] ^ t[13][(low >> 16) & 0xFF] ^
          t[12][low >> 24] ^ t[11][b[4]] ^ t[10][b[5]] ^ t[9][b[6]] ^ t[8][b[7]] ^ t[7][b[8]] ^
          t[6][b[9]] ^ t[5][b[10]] ^ t[4][b[11]] ^ t[3][b[12]] ^ t[2][b[13]] ^ t[1][b[14]] ^
          t[0][b[15]];
  }
  for (; i < count; ++i) crc = crc32_step(crc, bytes[i]);
  return crc;
}

}  // namespace zeti
