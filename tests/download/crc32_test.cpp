// The CRC-32 of downloaded files: the table, the check value in both forms, and the
// sliced update against the plain step.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "download/crc32.h"

namespace {

// Checks the table-driven CRC-32 in two ways: nine fixed bytes against known results, and the bulk
// update against the one-byte step over pseudo-random bytes from a fixed seed, at eight start
// offsets.
const uint8_t kCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(Crc32, TableAndCheckValue) {
  EXPECT_EQ(zeti::kCrc32Table[0], 0x00000000u);
  EXPECT_EQ(zeti::kCrc32Table[1], 0x77073096u);
  EXPECT_EQ(zeti::kCrc32Table[2], 0xEE0E612Cu);
  EXPECT_EQ(zeti::kCrc32Table[3], 0x990951BAu);
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t b : kCheck) crc = zeti::crc32_step(crc, b);
  EXPECT_EQ(crc, 0x340BC6D9u);
  // The register goes in as all ones and comes back uninverted; the caller's final inversion turns
  // 0x340BC6D9 into the usual check value.
  EXPECT_EQ(~crc, 0xCBF43926u);
  EXPECT_EQ(zeti::crc32_update(0xFFFFFFFF, kCheck, sizeof kCheck), 0x340BC6D9u);
}

TEST(Crc32, UpdateEqualsTheStepAtEveryLengthAndAlignmentAndInPieces) {
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(100);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  for (size_t start = 0; start < 8; ++start) {
    for (size_t count = 0; start + count <= bytes.size(); ++count) {
      uint32_t expected = 0xFFFFFFFF;
      for (size_t i = 0; i < count; ++i) expected = zeti::crc32_step(expected, bytes[start + i]);
      ASSERT_EQ(zeti::crc32_update(0xFFFFFFFF, bytes.data() + start, count), expected)
          << start << "+" << count;
      // A third, rounded down: 100 bytes split into 33 and 67, and counts 0 to 2 give an empty
      // first piece.
      const size_t half = count / 3;
      const uint32_t first = zeti::crc32_update(0xFFFFFFFF, bytes.data() + start, half);
      ASSERT_EQ(zeti::crc32_update(first, bytes.data() + start + half, count - half), expected);
    }
  }
}

}  // namespace
