// The quoted-text form.
#include <gtest/gtest.h>

#include <string>

#include "config/quoted_text.h"

namespace {

TEST(QuotedText, Format) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"a\"b\\c\r", "a\\\"b\\\\c\\015"},      {"\xfc", "\\374"},
      {std::string(1, '\0'), "\\000"},        {"\x1f\x7f\x80", "\\037\x7f\\200"},
      {"Hello, 'World'!", "Hello, 'World'!"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(zeti::format_quoted(c.in), c.out);
}

TEST(QuotedText, Parse) {
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"\"abc\"", "abc"},
      {"\"abc", "abc"},
      {"abc\"def", "abc"},
      {"\"a\\\"b\"", "a\"b"},
      {"\"\\\\\"", "\\"},
      {"\"\\015\"", "\r"},
      {"\"\\3741\"",
       "\xfc"
       "1"},  // three digits at most: the digit after is text
      {"\"\\7x\"", "\ax"},
      {"\"\\777\"", "\xff"},
      {"\"\\400\"", std::string(1, '\0')},  // kept to 8 bits
      {"\"a\\nb\"", "a"},                   // a backslash before anything else ends the text
      {"\"a\\9\"", "a"},
      {"\"a\\", "a"},
      {"\"\"", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(zeti::parse_quoted(c.in), c.out) << c.in;
  EXPECT_EQ(zeti::parse_quoted(std::string(300, 'x')).size(), 255u);
}

TEST(QuotedText, EveryByteReadsBackAsItself) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(zeti::parse_quoted("\"" + zeti::format_quoted(all) + "\""), all);
  for (int b = 0; b < 256; ++b) {
    // Each byte before and after a digit, where an unbounded octal escape goes wrong.
    std::string text = std::string(1, static_cast<char>(b)) + "7" + static_cast<char>(b);
    EXPECT_EQ(zeti::parse_quoted("\"" + zeti::format_quoted(text) + "\""), text) << b;
  }
}

}  // namespace
