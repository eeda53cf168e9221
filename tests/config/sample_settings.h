// A section table with every kind of setting, bound to one record, for the engine
// and fan-out tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/setting_table.h"

namespace zeti_test {

// Supplies a record with a field for each setting in the table, a table of descriptors pointing
// into that record, a comparison of two records and the text the defaults are written as. Parsing
// a section through the table changes the caller's record and writing reads it back, so the record
// must outlive the table. The defaults, the order of the table and kSampleDefaultsWritten belong
// together: a change to one needs the matching change in the others.
constexpr uint8_t kVisible = 0x01;
// Two bits that do not overlap kVisible, since both settings share the one flags byte.
constexpr uint8_t kDocked = 0x06;
// A stored option is the item's index counted from 0, so the default driver 1 is COMM.
constexpr const char* kDriverOptions = "NONE\nCOMM\nFOSSIL\nISDNCAPI\nRES4\n";

struct SampleSettings {
  int16_t position[4] = {10, 20, 300, 200};
  uint8_t flags = kVisible;
  uint8_t init[5] = {0x13, '0', 0x1C, 0, 0};
  int8_t hour = 5;
  int16_t offset = -100;
  int32_t total = 100000;
  uint16_t baud = 2400;
  uint8_t port = 1;
  uint8_t driver = 1;
  // One byte more than the descriptor's size of 8, for the closing zero; password has 41 for 40
  // likewise.
  char dir[9] = ".\\TSW\\";
  char password[41] = "";
};

inline std::vector<zeti::SettingDescriptor> sample_table(SampleSettings& s,
                                                         const char* section = "TOOLBAR") {
  return {
      {section, 't', 0, 0, 0, 0, nullptr, nullptr},
      {"POSITION", 'R', 8, 0, 0, 0, s.position, nullptr},
      {"VISIBLE", 'b', 1, 0, 0, kVisible, &s.flags, nullptr},
      {"DOCKED", 'b', 1, 0, 0, kDocked, &s.flags, nullptr},
      {"INIT", 'c', 5, 0, 0, 0, s.init, nullptr},
      {"HOUR", 'd', 1, 0, 24, 0x1F, &s.hour, nullptr},
      {"OFFSET", 'd', 2, -1000, 1000, 0xFFFFFFFF, &s.offset, nullptr},
      {"TOTAL", 'd', 4, INT32_MIN, INT32_MAX, 0xFFFFFFFF, &s.total, nullptr},
      {"BAUD", 'u', 2, 300, 57600, 0xFFFFFFFF, &s.baud, nullptr},
      {"PORT", 'u', 1, 1, 4, 0xFFFFFFFF, &s.port, nullptr},
      {"DRIVER", 'o', 1, 0, 0, 0x0F, &s.driver, kDriverOptions},
      {"DIR", 'r', 8, 0, 0, 0, s.dir, nullptr},
      {"PASSWORD", 's', 40, 0, 0, 0, s.password, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  };
}

// The two texts are compared over their whole arrays, so characters left behind the closing zero
// by a longer earlier value also count as a difference.
inline void expect_same(const SampleSettings& a, const SampleSettings& b) {
  EXPECT_EQ(std::memcmp(a.position, b.position, sizeof a.position), 0);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(std::memcmp(a.init, b.init, sizeof a.init), 0);
  EXPECT_EQ(a.hour, b.hour);
  EXPECT_EQ(a.offset, b.offset);
  EXPECT_EQ(a.total, b.total);
  EXPECT_EQ(a.baud, b.baud);
  EXPECT_EQ(a.port, b.port);
  EXPECT_EQ(a.driver, b.driver);
  EXPECT_EQ(std::string(a.dir, sizeof a.dir), std::string(b.dir, sizeof b.dir));
  EXPECT_EQ(std::string(a.password, sizeof a.password), std::string(b.password, sizeof b.password));
}

// What write_section makes of the defaults above.
constexpr const char* kSampleDefaultsWritten =
    "[TOOLBAR]\r\n"
    "POSITION=10,20,300,200\r\n"
    "VISIBLE=TRUE\r\n"
    "DOCKED=FALSE\r\n"
    "INIT=INI,'0',TER\r\n"
    "HOUR=5\r\n"
    "OFFSET=-100\r\n"
    "TOTAL=100000\r\n"
    "BAUD=2400\r\n"
    "PORT=1\r\n"
    "DRIVER=COMM\r\n"
    "DIR=.\\TSW\\\r\n"
    "PASSWORD=\"\"\r\n"
    "\r\n";

}  // namespace zeti_test
