// format_grouped, remove_blanks, strip_quotes and program_path.
#include <gtest/gtest.h>

#include <string>

#include "config/program_path.h"
#include "config/text_helpers.h"

namespace {

// Runs the text helpers and program_path over small tables of inputs and expected results.
// format_grouped sets its number to the right of a field of 14 characters; the largest 32-bit
// number takes 13 with its points, so the width never changes.
TEST(TextHelpers, FormatGrouped) {
  const struct {
    uint32_t number;
    const char* text;
  } cases[] = {
      {0, "             0"},           {999, "           999"},     {1000, "         1.000"},
      {100000, "       100.000"},      {1234567, "     1.234.567"}, {12345678, "    12.345.678"},
      {4294967295u, " 4.294.967.295"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zeti::format_grouped(c.number), c.text);
    EXPECT_EQ(zeti::format_grouped(c.number).size(), 14u);
  }
}

// Only spaces are removed, at the ends and in between; the tab stays.
TEST(TextHelpers, RemoveBlanks) {
  EXPECT_EQ(zeti::remove_blanks(" 0 89 12\t34 "), "08912\t34");
  EXPECT_EQ(zeti::remove_blanks("   "), "");
}

TEST(TextHelpers, StripQuotes) {
  const struct {
    const char* in;
    // strip_quotes also changes its argument: the closing quote is cut from the caller's text,
    // while the opening one is missing only from the result. A lone quote counts as the closing
    // one and leaves both empty.
    const char* caller_after;
    const char* result;
  } cases[] = {
      {"\"abc\"", "\"abc", "abc"}, {"abc", "abc", "abc"}, {"\"abc", "\"abc", "abc"},
      {"abc\"", "abc", "abc"},     {"\"", "", ""},        {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(zeti::strip_quotes(text), c.result) << c.in;
    EXPECT_EQ(text, c.caller_after) << c.in;
  }
}

// Only a leading ".\" stands for the home directory, joined with one slash whether or not the home
// ends in one. Other paths just get their backslashes turned, so "./ZETI.INI" stays as it is.
TEST(ProgramPath, HomeAndBackslashes) {
  const struct {
    const char* home;
    const char* path;
    const char* result;
  } cases[] = {
      {"/h/zeti", ".\\ZETI.INI", "/h/zeti/ZETI.INI"},
      {"/h/zeti/", ".\\ZETI.INI", "/h/zeti/ZETI.INI"},
      {"/h/zeti", ".\\FONTS\\CPT12X10.FNT", "/h/zeti/FONTS/CPT12X10.FNT"},
      {"/h/zeti", ".\\TSW\\", "/h/zeti/TSW/"},
      {"/h/zeti", ".\\", "/h/zeti/"},
      {"/h/zeti", "C:\\TSW\\A.GIF", "C:/TSW/A.GIF"},
      {"/h/zeti", "/tmp/x.ini", "/tmp/x.ini"},
      {"/h/zeti", ".ZETI", ".ZETI"},
      {"/h/zeti", "./ZETI.INI", "./ZETI.INI"},
  };
  for (const auto& c : cases) EXPECT_EQ(zeti::program_path(c.home, c.path), c.result) << c.path;
}

}  // namespace
