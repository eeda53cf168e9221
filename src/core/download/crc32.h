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

// Slice k holds the change of a byte followed by k zero bytes, so eight bytes take
// eight independent lookups instead of a chain of eight dependent steps.
constexpr std::array<std::array<uint32_t, 256>, 8> make_crc32_slices() {
  std::array<std::array<uint32_t, 256>, 8> slices{};
  slices[0] = kCrc32Table;
  for (int k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i) slices[k][i] = crc32_step(slices[k - 1][i], 0);
  return slices;
}

inline constexpr std::array<std::array<uint32_t, 256>, 8> kCrc32Slices = make_crc32_slices();

// The steps over `count` bytes; the same result as crc32_step byte by byte.
constexpr uint32_t crc32_update(uint32_t crc, const uint8_t* bytes, size_t count) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const uint32_t low = crc ^ (uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                                uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24);
    crc = kCrc32Slices[7][low & 0xFF] ^ kCrc32Slices[6][(low >> 8) & 0xFF] ^
          kCrc32Slices[5][(low >> 16) & 0xFF] ^ kCrc32Slices[4][low >> 24] ^
          kCrc32Slices[3][bytes[i + 4]] ^ kCrc32Slices[2][bytes[i + 5]] ^
          kCrc32Slices[1][bytes[i + 6]] ^ kCrc32Slices[0][bytes[i + 7]];
  }
  for (; i < count; ++i) crc = crc32_step(crc, bytes[i]);
  return crc;
}

}  // namespace zeti
