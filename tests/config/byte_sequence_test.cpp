// The byte-sequence notation and its names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/byte_sequence.h"
#include "config/sequence_names.h"

namespace {

// Builds expected values from ints, so that codes above 127 and zero bytes can be listed without
// casts or string escapes.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Passes the size along with the pointer, so a zero byte inside the string is formatted like the
// others.
std::string format(const std::string& b) {
  return zeti::format_byte_sequence(reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

// The count alone sets the length of the result: missing elements are filled with 0 and surplus
// ones dropped, as "CR,LF" with count 1 shows. Numbers keep their low eight bits, so 256 gives 0
// and -1 gives 255. A run of separators between elements counts as one, but a separator at the
// very start leaves an empty first element, which gives 0.
TEST(ByteSequence, Parse) {
  const struct {
    // A std::string rather than a char pointer, because one case has a zero byte in the middle
    // that must reach the parser; there it ends the text.
    std::string text;
    size_t count;
    std::string expected;
  } cases[] = {
      {"INI,'0',TER", 5, bytes({0x13, 0x30, 0x1C, 0, 0})},
      {"APD,CLS,APR", 3, bytes({0x0A, 0x0C, 0x0D})},
      {"LF,CS,CR", 3, bytes({0x0A, 0x0C, 0x0D})},
      {"LF CS\tCR", 3, bytes({0x0A, 0x0C, 0x0D})},
      {"ESC..::;;,, US", 2, bytes({0x1B, 0x1F})},
      {"NUMBERSIGN,BELL", 2, bytes({0xA6, 0xA8})},
      {"CSI,CS", 2, bytes({0x9B, 0x0C})},
      {"CSX,CR", 2, bytes({0, 0x0D})},  // no name: the element gives 0
      {"cr", 1, bytes({0})},            // names are upper case
      {"1,255,256,-1", 4, bytes({1, 255, 0, 255})},
      {"+65", 1, "A"},
      {"12AB,3", 2, bytes({12, 3})},
      {"'a'", 1, "a"},
      {"'ab',CR", 2, bytes({0, 0x0D})},
      {"' ',CR", 2, bytes({0x20, 0x0D})},  // a blank between quotes is no separator
      {"',',CR", 2, bytes({0x2C, 0x0D})},
      {"CR,LF", 1, bytes({0x0D})},
      {"", 3, bytes({0, 0, 0})},
      {std::string("CR\0LF", 5), 2, bytes({0x0D, 0})},
      {",CR", 2, bytes({0, 0x0D})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zeti::parse_byte_sequence(c.text, c.count), c.expected) << c.text;
  }
  // The requested count is capped at 256.
  EXPECT_EQ(zeti::parse_byte_sequence("CR", 300).size(), 256u);
}

// A byte is written by name if it has one, else as a quoted character if printable, else as a
// decimal number: 0x0A is LF, 0x30 is '0' and 0x01 is 1. Comma, semicolon, quote and backslash
// have names and so do not appear as bare characters in the text.
TEST(ByteSequence, Format) {
  const struct {
    std::string in;
    const char* text;
  } cases[] = {
      {bytes({0x13, 0x30, 0x1C}), "INI,'0',TER"},
      {bytes({0x0A, 0x0C, 0x0D}), "LF,CS,CR"},
      {bytes({0x01, 0x20}), "1,' '"},
      {bytes({0xA6, 0xA8}), "NUMBERSIGN,BELL"},
      // NUMBERSIGN and BELL read back as 0xA6 and 0xA8, so 0x23 and 0x24 are quoted.
      {bytes({0x23, 0x24}), "'#','$'"},
      {bytes({0x9C, 0x9D}), "NPO,IPO"},
      {bytes({0x2C, 0x3B, 0x5C, 0x27, 0x7F}), "COMMA,SEMICOLON,BACKSLASH,QUOTE,CURSORBLOCK"},
      {bytes({0x00, 0xA0, 0xC9, 0xFF}), "0,160,201,255"},
      {bytes({'a', 'Z'}), "'a','Z'"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.in), c.text);
}

TEST(ByteSequence, EveryByteReadsBackAsItself) {
  for (int b = 0; b < 256; ++b) {
    // Built with a length of 1, so byte 0 makes a string of one zero byte and not an empty one.
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(zeti::parse_byte_sequence(format(one), 1), one) << b << " " << format(one);
  }
  // Runs of bytes, as a setting holds them.
  for (int start = 1; start < 256; start += 10) {
    // Runs of ten neighbours show that elements also survive side by side, with the commas between
    // them. The inner bound on b shortens the last run to 251 to 255.
    std::string run;
    for (int b = start; b < start + 10 && b < 256; ++b) run += static_cast<char>(b);
    EXPECT_EQ(zeti::parse_byte_sequence(format(run), run.size()), run) << format(run);
  }
}

TEST(ByteSequence, TextIsCutAtWholeElements) {
  std::string many(20, static_cast<char>(0xF2));  // LOWERCASE_D_STROKE, 18 characters
  std::string text = format(many);
  EXPECT_LE(text.size(), zeti::kByteSequenceTextMax);
  // Thirteen names of 18 characters and 12 commas make 246. A fourteenth element would bring the
  // text to 265 and is left out whole, since half a name would read back as 0.
  EXPECT_EQ(text.size(), 13 * 18 + 12u);
  // Asking for 20 bytes from a text of 13 elements gives those 13 and seven zeros, so an overlong
  // setting loses its tail but keeps its length.
  EXPECT_EQ(zeti::parse_byte_sequence(text, 20), many.substr(0, 13) + std::string(7, '\0'));
}

TEST(ByteSequence, Separators) {
  for (int c = 0; c < 256; ++c) {
    // strchr also finds the terminating zero, so c == 0 matches already; the second condition
    // spells out that a zero byte separates too.
    bool expected = std::strchr("\t ,.:;", c) != nullptr || c == 0;
    // The cast makes values from 128 on negative where char is signed; none of them may count as a
    // separator.
    EXPECT_EQ(zeti::is_separator(static_cast<char>(c)), expected) << c;
  }
}

TEST(SequenceNames, TheTable) {
  // An assertion that ends the test, as front() and back() below need a table that is not empty.
  ASSERT_EQ(zeti::sequence_names.size(), 183u);
  EXPECT_EQ(zeti::sequence_names.front().code, 0x02);
  EXPECT_STREQ(zeti::sequence_names.front().name, "STX");
  EXPECT_EQ(zeti::sequence_names.back().code, 0xFE);
  EXPECT_STREQ(zeti::sequence_names.back().name, "LOWERCASE_NJ");
  int previous = 0;
  for (const zeti::SequenceName& entry : zeti::sequence_names) {
    // 0x01 and 0x20 must stay nameless: the format test expects them as 1 and as a quoted blank.
    EXPECT_NE(entry.code, 0x01);
    EXPECT_NE(entry.code, 0x20);
    // In code order: NUMBERSIGN and BELL stand under 0x23/0x24 and again under 0xA6/0xA8.
    EXPECT_GE(entry.code, previous) << entry.name;
    previous = entry.code;
    // These characters include no separator and no quote, so the parser can read each name as a
    // single element, and no lower case, which it would not match.
    for (const char* p = entry.name; *p; ++p) {
      EXPECT_TRUE((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_') << entry.name;
    }
  }
}

}  // namespace
