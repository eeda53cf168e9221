/*
 * Computes the MD5 digest of a byte vector held in memory and returns it as 32 lowercase hex
 * digits. A padded copy of the input is cut into 64-byte blocks, and the result of each block is
 * added into four running words, printed at the end. Nothing is kept between calls.
 */
#include "md5.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zeti_test {

std::string md5_hex(const std::vector<uint8_t>& bytes) {
  static const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  uint32_t k[64];
  for (int i = 0; i < 64; ++i)
    k[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
  std::vector<uint8_t> m = bytes;
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  // Appended whatever the length, so an empty input still makes one block: this byte, 55 zeros and
  // 8 length bytes.
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  for (int i = 0; i < 8; ++i) m.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (size_t off = 0; off < m.size(); off += 64) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
      w[i] = m[off + 4 * i] | m[off + 4 * i + 1] << 8 | m[off + 4 * i + 2] << 16 |
             uint32_t{m[off + 4 * i + 3]} << 24;
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16)
        f = (b & c) | (~b & d), g = i;
      else if (i < 32)
        f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
      else if (i < 48)
        f = b ^ c ^ d, g = (3 * i + 5) % 16;
      else
        f = c ^ (b | ~d), g = (7 * i) % 16;
      const uint32_t t = d;
      d = c;
      c = b;
      const uint32_t x = a + f + k[i] + w[g];
      // The shifts run from 4 to 23, so neither side shifts by 32, which would be undefined.
      b += (x << kShift[i]) | (x >> (32 - kShift[i]));
      a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d;
  }
  char out[33];
  // Each write ends in a zero that the next one overwrites; the last lands in out[32].
  for (int i = 0; i < 16; ++i)
    std::snprintf(out + 2 * i, 3, "%02x", (h[i / 4] >> (8 * (i % 4))) & 0xFF);
  return out;
}

}  // namespace zeti_test
