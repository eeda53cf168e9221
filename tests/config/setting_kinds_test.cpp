// Every kind of setting in both directions: parse_setting and the written line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/ini_engine.h"

namespace {

using zeti::format_setting;
using zeti::parse_setting;
using zeti::SettingDescriptor;

// Passes single descriptors through parse_setting, which stores a value's text in the bound
// variable, and format_setting, which returns the whole line with its line end. Many tests fill
// the variable with a marker such as 0x77 or 99 first, so that a value left alone can be told from
// one stored. number builds a numeric descriptor called N around a caller's variable, which must
// be at least as large as the size given.
SettingDescriptor number(char kind, int8_t size, int32_t min, int32_t max, uint32_t mask,
                         void* variable) {
  return {"N", kind, size, min, max, mask, variable, nullptr};
}

// The order of the two steps shows in the results: 33 & 0x1F is 1, which lies within 0 to 24 and
// is stored, whereas clamping first would have given 24. Text without a number counts as 0 and is
// then clamped like the rest, so an empty value with a minimum of 5 stores 5.
TEST(SettingNumbers, MaskedThenClamped) {
  const struct {
    int8_t size;
    int32_t min, max;
    uint32_t mask;
    const char* value;
    int64_t stored;
  } cases[] = {
      {1, 0, 24, 0x1F, "31", 24},
      {1, 0, 24, 0x1F, "-1", 24},  // masked to 31, then clamped
      {1, 0, 24, 0x1F, "abc", 0},
      {1, 0, 24, 0x1F, "33", 1},  // masked to 1
      {1, 5, 24, 0x1F, "", 5},
      {1, -128, 127, 0xFFFFFFFF, " \t+7x", 7},
      {1, -128, 127, 0xFFFFFFFF, "-128", -128},
      {2, -1000, 1000, 0xFFFFFFFF, "-5000", -1000},
      {2, -1000, 1000, 0xFFFFFFFF, "5000", 1000},
      {2, -1000, 1000, 0xFFFFFFFF, "--5", 0},
      {2, 0, 255, 0xF0, "255", 240},
      {4, INT32_MIN, INT32_MAX, 0xFFFFFFFF, "-2147483648", INT32_MIN},
      {4, INT32_MIN, INT32_MAX, 0xFFFFFFFF, "2147483647", INT32_MAX},
      {4, 0, 100, 0xFFFFFFFF, "4294967295", 0},  // wraps to -1, clamped to min
  };
  for (const auto& c : cases) {
    // Wider than the smaller sizes and filled with a pattern, so a store that runs past `size`
    // bytes shows up below.
    int32_t v = 0x55555555;
    parse_setting(number('d', c.size, c.min, c.max, c.mask, &v), c.value);
    // Takes the low bytes and extends their sign. These are the bytes at the variable's address
    // only on a little-endian machine, which the comparison below relies on too.
    int64_t got = c.size == 1   ? static_cast<int8_t>(v & 0xFF)
                  : c.size == 2 ? static_cast<int16_t>(v & 0xFFFF)
                                : v;
    EXPECT_EQ(got, c.stored) << c.value;
    if (c.size < 4) {  // only the low `size` bytes change
      int32_t untouched = 0x55555555;
      EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(&v) + c.size,
                            reinterpret_cast<char*>(&untouched) + c.size, 4 - c.size),
                0);
    }
  }
}

// Sizes 1, 2 and 4 are the ones used for numbers; with 3 the variable stays whole, not even partly
// written.
TEST(SettingNumbers, AnotherSizeStoresNothing) {
  int32_t v = 77;
  parse_setting(number('d', 3, 0, 100, 0xFFFFFFFF, &v), "5");
  EXPECT_EQ(v, 77);
}

// Minimum, maximum and mask are all 0 here and the values still come out in full: they act on
// reading, not on writing.
TEST(SettingNumbers, Written) {
  int8_t s8 = -3;
  uint8_t u8 = 200;
  int16_t s16 = -32768;
  uint16_t u16 = 65535;
  int32_t s32 = -2147483647 - 1;
  EXPECT_EQ(format_setting(number('d', 1, 0, 0, 0, &s8)), "N=-3\r\n");
  EXPECT_EQ(format_setting(number('d', 1, 0, 0, 0, &u8)), "N=-56\r\n");  // sign-extended
  EXPECT_EQ(format_setting(number('u', 1, 0, 0, 0, &u8)), "N=200\r\n");
  EXPECT_EQ(format_setting(number('d', 2, 0, 0, 0, &s16)), "N=-32768\r\n");
  EXPECT_EQ(format_setting(number('u', 2, 0, 0, 0, &u16)), "N=65535\r\n");
  EXPECT_EQ(format_setting(number('d', 4, 0, 0, 0, &s32)), "N=-2147483648\r\n");
}

// A value counts as set when it begins with TRUE, ON or 1, which is why TRUEST and 10 pass.
// Anything else, even an empty value, clears the bits instead of leaving them as they were.
TEST(SettingFlags, OnlyTheMaskBitsChange) {
  const struct {
    const char* value;
    bool set;
  } cases[] = {
      {"TRUE", true}, {"TRUEST", true}, {"ON", true},     {"ONCE", true},  {"1", true},
      {"10", true},   {"YES", false},   {"FALSE", false}, {"0", false},    {"", false},
      {"O", false},   {"TRU", false},   {" TRUE", false}, {"true", false},  // lines are upper-cased
                                                                            // before
  };
  for (const auto& c : cases) {
    // Both starting bytes are needed: 0x00 shows that no bit outside the mask gets set, 0xFF that
    // none gets cleared. From 0xFF, FALSE must give 0xF9.
    for (uint8_t start : {uint8_t{0x00}, uint8_t{0xFF}}) {
      uint8_t flags = start;
      SettingDescriptor d = {"F", 'b', 1, 0, 0, 0x06, &flags, nullptr};
      parse_setting(d, c.value);
      uint8_t expected = static_cast<uint8_t>((start & ~0x06) | (c.set ? 0x06 : 0));
      EXPECT_EQ(flags, expected) << c.value;
    }
  }
  uint8_t flags = 0x02;
  SettingDescriptor d = {"F", 'b', 1, 0, 0, 0x06, &flags, nullptr};
  EXPECT_EQ(format_setting(d), "F=TRUE\r\n");  // any mask bit
  flags = 0xF9;
  EXPECT_EQ(format_setting(d), "F=FALSE\r\n");
}

// Empty items count too, so the list numbers ANY 0, TOP 1, the empty item 2, the second TOP 3 and
// RIGHT 4. A value must match an item in full; if none matches, the variable keeps its 0x77.
TEST(SettingOptions, IndexOfTheItem) {
  const char* list = "ANY\nTOP\n\nTOP\nRIGHT\n";
  const struct {
    const char* value;
    uint8_t stored;
  } cases[] = {
      {"ANY", 0}, {"TOP", 1},  // the first of two equal items
      {"", 2},    {"RIGHT", 4}, {"LEFT", 0x77}, {"TO", 0x77}, {"TOPS", 0x77}, {"RIGHT ", 0x77},
  };
  for (const auto& c : cases) {
    uint8_t v = 0x77;
    parse_setting({"O", 'o', 1, 0, 0, 0x0F, &v, list}, c.value);
    EXPECT_EQ(v, c.stored) << c.value;
  }
  const struct {
    uint8_t v;
    // 0x21 is masked with 0x0F to 1, hence TOP. Index 2 is the empty item and 7 lies past the
    // list; both are written as an empty value.
    const char* line;
  } written[] = {{4, "O=RIGHT\r\n"}, {0x21, "O=TOP\r\n"}, {2, "O=\r\n"}, {7, "O=\r\n"}};
  for (const auto& c : written) {
    uint8_t v = c.v;
    EXPECT_EQ(format_setting({"O", 'o', 1, 0, 0, 0x0F, &v, list}), c.line);
  }
}

// Each field is stored as soon as it is read, so a bad value can leave a rectangle half new and
// half old: "1,2" changes two fields and keeps the other two. Numbers too large for 16 bits are
// clamped, not wrapped: 99999 becomes 32767.
TEST(SettingRectangles, FieldsThatDoNotParseKeepTheirValues) {
  const struct {
    const char* value;
    int16_t fields[4];
  } cases[] = {
      {"1,2,3,4", {1, 2, 3, 4}},
      {"1, 2,\t3,  4", {1, 2, 3, 4}},
      {"-5,+6,7,8", {-5, 6, 7, 8}},
      {"1,2,3 ,4", {1, 2, 3, 99}},   // the "," must follow the number directly
      {"1,x,3,4", {1, 99, 99, 99}},  // scanning stops at the first bad field
      {"1,2", {1, 2, 99, 99}},
      {"", {99, 99, 99, 99}},
      {"99999,-99999,0,0", {32767, -32768, 0, 0}},
  };
  for (const auto& c : cases) {
    int16_t r[4] = {99, 99, 99, 99};
    parse_setting({"R", 'R', 8, 0, 0, 0, r, nullptr}, c.value);
    EXPECT_EQ(std::memcmp(r, c.fields, sizeof r), 0) << c.value;
  }
  int16_t r[4] = {-1, 0, 640, 480};
  EXPECT_EQ(format_setting({"R", 'R', 8, 0, 0, 0, r, nullptr}), "R=-1,0,640,480\r\n");
}

TEST(SettingByteSequences, ExactlySizeBytes) {
  // One byte more than the descriptor's size of 5; the last one must keep its 0xFF throughout.
  uint8_t v[6];
  std::memset(v, 0xFF, sizeof v);
  SettingDescriptor d = {"C", 'c', 5, 0, 0, 0, v, nullptr};
  // Three codes give three bytes, and the remaining two of the five are set to zero. Writing stops
  // at the first zero byte, so the same three codes come back.
  parse_setting(d, "INI,'0',TER");
  const uint8_t expected[6] = {0x13, 0x30, 0x1C, 0, 0, 0xFF};
  EXPECT_EQ(std::memcmp(v, expected, sizeof v), 0);
  EXPECT_EQ(format_setting(d), "C=INI,'0',TER\r\n");

  // Seven codes for five bytes: the last two are dropped.
  parse_setting(d, "CR,LF,CR,LF,CR,LF,CR");  // longer than size
  const uint8_t cut[6] = {0x0D, 0x0A, 0x0D, 0x0A, 0x0D, 0xFF};
  EXPECT_EQ(std::memcmp(v, cut, sizeof v), 0);
  EXPECT_EQ(format_setting(d), "C=CR,LF,CR,LF,CR\r\n");  // no zero byte: all five
}

TEST(SettingTexts, CutToSizeAndZeroFilled) {
  // Bytes 0 to 3 are the setting, v[4] is the array's closing zero and v[5] a neighbour. Neither
  // of the last two may change, whatever the length of the value.
  char v[6];
  std::memset(v, 'Z', sizeof v);
  v[4] = '\0';
  v[5] = '!';
  SettingDescriptor raw = {"R", 'r', 4, 0, 0, 0, v, nullptr};
  parse_setting(raw, "0001");
  EXPECT_EQ(std::string(v, 6), std::string("0001\0!", 6));
  parse_setting(raw, "12345");
  EXPECT_EQ(std::string(v, 6), std::string("1234\0!", 6));
  EXPECT_EQ(format_setting(raw), "R=1234\r\n");
  // Shorter than the value before it: the old 3 and 4 must be overwritten with zeros, or they
  // would reappear in the written line.
  parse_setting(raw, "AB");
  EXPECT_EQ(std::string(v, 6), std::string("AB\0\0\0!", 6));
  EXPECT_EQ(format_setting(raw), "R=AB\r\n");

  SettingDescriptor quoted = {"S", 's', 4, 0, 0, 0, v, nullptr};
  // The cut to four counts characters after unescaping. The text a"b\c has five, so the c is lost,
  // and the backslash that remains is escaped again on writing.
  parse_setting(quoted, "\"a\\\"b\\\\c\"");
  EXPECT_EQ(std::string(v, 6), std::string("a\"b\\\0!", 6));
  EXPECT_EQ(format_setting(quoted), "S=\"a\\\"b\\\\\"\r\n");
}

TEST(SettingTexts, QuotedTextWithQuoteBackslashAndCarriageReturn) {
  char v[41] = "a\"b\\c\r";
  SettingDescriptor d = {"PASS", 's', 40, 0, 0, 0, v, nullptr};
  std::string line = format_setting(d);
  EXPECT_EQ(line, "PASS=\"a\\\"b\\\\c\\015\"\r\n");
  char back[41] = {};
  SettingDescriptor r = {"PASS", 's', 40, 0, 0, 0, back, nullptr};
  std::string key, value;
  // parse_setting takes only the text behind the "=", without the line end, so both are removed
  // first.
  ASSERT_TRUE(zeti::split_at(line.substr(0, line.size() - 2), '=', &key, &value));
  parse_setting(r, value);
  EXPECT_STREQ(back, v);
}

// A kind that is not known yields no line at all and stores nothing, so such an entry has no
// effect on the file or on its variable.
TEST(SettingSection, HeaderLineAndUnknownKinds) {
  uint8_t v = 0;
  EXPECT_EQ(format_setting({"DECODER", 't', 0, 0, 0, 0, nullptr, nullptr}), "[DECODER]\r\n");
  EXPECT_EQ(format_setting({"X", 'q', 1, 0, 0, 0, &v, nullptr}), "");
  parse_setting({"X", 'q', 1, 0, 0, 0, &v, nullptr}, "5");
  EXPECT_EQ(v, 0);
}

}  // namespace
