#include <gtest/gtest.h>

#include "transport/crc16.h"

namespace {

TEST(Crc16, TableAndCheckValue) {
  EXPECT_EQ(zeti::kCrc16Table[0], 0x0000);
  EXPECT_EQ(zeti::kCrc16Table[1], 0xC0C1);
  EXPECT_EQ(zeti::kCrc16Table[2], 0xC181);
  EXPECT_EQ(zeti::kCrc16Table[3], 0x0140);
  EXPECT_EQ(zeti::kCrc16Table[255], 0x4040);
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(zeti::crc16_update(0, check, sizeof check), 0xBB3D);
  // The start value is the caller's: a running CRC continues across pieces.
  uint16_t crc = zeti::crc16_update(0, check, 4);
  EXPECT_EQ(zeti::crc16_update(crc, check + 4, 5), 0xBB3D);
}

// Four bytes at a time must give what byte after byte gives, from any start value and
// for every remainder.
TEST(Crc16, UpdateEqualsStepByStep) {
  uint8_t bytes[64];
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  for (uint16_t start : {0x0000, 0xFFFF, 0x1D0F}) {
    for (size_t count = 0; count <= sizeof bytes; ++count) {
      uint16_t expected = start;
      for (size_t i = 0; i < count; ++i) expected = zeti::crc16_step(expected, bytes[i]);
      EXPECT_EQ(zeti::crc16_update(start, bytes, count), expected) << count;
    }
  }
}

}  // namespace
