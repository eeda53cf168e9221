// The scrambled-text form of passwords, alone and as a quoted setting in a file.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "config/ini_engine.h"
#include "config/scramble.h"

namespace {

// Checks that unscramble_text undoes scramble_text, first directly and then through a quoted
// setting that write_section writes and read_section reads back. plain_text supplies inputs whose
// neighbours differ: each byte is 37 above the one before, modulo 256.
std::string plain_text(int first, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>((first + i * 37) & 0xFF);
  return text;
}

TEST(Scramble, RoundTripForEveryByteAndLength) {
  for (size_t length = 0; length <= 40; ++length) {
    for (int b = 0; b < 256; ++b) {
      for (const std::string& plain :
           {std::string(length, static_cast<char>(b)), plain_text(b, length)}) {
        std::string scrambled = zeti::scramble_text(plain);
        ASSERT_EQ(scrambled.size(), 2 * plain.size());
        EXPECT_EQ(scrambled.find('\0'), std::string::npos);  // stays a C text
        // Looks at the first character of each pair. Its range includes the backslash, 0x5C, so
        // the quoted form still has something to escape.
        for (size_t i = 0; i < scrambled.size(); i += 2) {
          uint8_t first = static_cast<uint8_t>(scrambled[i]);
          EXPECT_TRUE(first >= 0x40 && first <= 0x5F);
        }
        ASSERT_EQ(zeti::unscramble_text(scrambled), plain) << length << " " << b;
      }
    }
  }
}

TEST(Scramble, TheCounterHidesRepeatedBytes) {
  std::string scrambled = zeti::scramble_text("AAAAAAAA");
  std::set<std::string> pairs;
  for (size_t i = 0; i < scrambled.size(); i += 2) pairs.insert(scrambled.substr(i, 2));
  EXPECT_GT(pairs.size(), 4u);
  // The same leading A must come out differently in a longer text, so a pair cannot be compared or
  // reused outside its own text.
  EXPECT_NE(zeti::scramble_text("AB").substr(0, 2), zeti::scramble_text("ABC").substr(0, 2));
}

TEST(Scramble, ALoneLastCharacterIsIgnored) {
  std::string scrambled = zeti::scramble_text("geheim");
  EXPECT_EQ(zeti::unscramble_text(scrambled + "X"), "geheim");
  EXPECT_EQ(zeti::unscramble_text("X"), "");
}

TEST(Scramble, ThroughAQuotedSettingLine) {
  for (int b = 1; b < 256; ++b) {
    std::string plain = plain_text(b, 20);
    // Skips runs that pass through zero: b = 219 does at once, as 219 + 37 = 256.
    if (plain.find('\0') != std::string::npos) continue;
    char stored[81] = {};
    std::string scrambled = zeti::scramble_text(plain);
    std::memcpy(stored, scrambled.data(), scrambled.size());
    zeti::SettingDescriptor table[] = {
        {"ACCOUNT", 't', 0, 0, 0, 0, nullptr, nullptr},
        {"PASSWORD", 's', 80, 0, 0, 0, stored, nullptr},
    };
    zeti::IniOutput out;
    zeti::write_section(table, &out);
    // Clears the scrambled text, so that what is compared below can only come from the written
    // file.
    std::memset(stored, 0, sizeof stored);
    zeti::IniFile file = zeti::ini_from_bytes(out.text);
    zeti::read_section(table, &file);
    EXPECT_EQ(zeti::unscramble_text(stored), plain) << out.text;
  }
}

}  // namespace
