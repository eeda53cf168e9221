// CRC-16 with the reflected polynomial 0xA001 (the CRC-16/ARC table), no final XOR.
// Layer 2 protects its blocks with it and downloads check their blocks with it; the
// caller picks the start value. "123456789" from 0 gives 0xBB3D.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeti {

constexpr std::array<uint16_t, 256> make_crc16_table() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned v = i;
    for (int bit = 0; bit < 8; ++bit) v = (v & 1) ? (v >> 1) ^ 0xA001u : v >> 1;
    table[i] = static_cast<uint16_t>(v);
  }
  return table;
}

inline constexpr std::array<uint16_t, 256> kCrc16Table = make_crc16_table();

constexpr uint16_t crc16_step(uint16_t crc, uint8_t byte) {
  return static_cast<uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ byte) & 0xFF]);
}

// Slice k holds the change of a byte followed by k zero bytes: four bytes then take
// four independent lookups (the register is only 16 bits, so the last two bytes meet
// none of it).
constexpr std::array<std::array<uint16_t, 256>, 4> make_crc16_slices() {
  std::array<std::array<uint16_t, 256>, 4> slices{};
  slices[0] = kCrc16Table;
  for (int k = 1; k < 4; ++k)
    for (unsigned i = 0; i < 256; ++i) slices[k][i] = crc16_step(slices[k - 1][i], 0);
  return slices;
}

inline constexpr std::array<std::array<uint16_t, 256>, 4> kCrc16Slices = make_crc16_slices();

constexpr uint16_t crc16_update(uint16_t crc, const uint8_t* bytes, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    crc = static_cast<uint16_t>(kCrc16Slices[3][(crc ^ bytes[i]) & 0xFF] ^
                                kCrc16Slices[2][((crc >> 8) ^ bytes[i + 1]) & 0xFF] ^
                                kCrc16Slices[1][bytes[i + 2]] ^ kCrc16Slices[0][bytes[i + 3]]);
  }
  for (; i < count; ++i) crc = crc16_step(crc, bytes[i]);
  return crc;
}

}  // namespace zeti
