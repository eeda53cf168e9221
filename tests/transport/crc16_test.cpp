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

}  // namespace
