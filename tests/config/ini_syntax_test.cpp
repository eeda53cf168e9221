// The settings file syntax: line ends, upper-casing, key lines, sections.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/ini_engine.h"
#include "config/ini_file.h"
#include "sample_settings.h"

namespace {

using zeti::IniFile;
using zeti_test::SampleSettings;

// Collects lines until read_text_line reports the end. An empty line is still a successful read,
// so the loop runs on past it.
std::vector<std::string> all_lines(std::string_view bytes) {
  IniFile file = zeti::ini_from_bytes(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (zeti::read_text_line(file, line)) lines.push_back(line);
  return lines;
}

struct LineCase {
  const char* what;
  // A std::string, since a case with a zero byte inside would be cut short as a char pointer.
  std::string bytes;
  std::vector<std::string> lines;
};

// A line longer than kIniLineMax is handed out in pieces: 1100 characters come as 1023 and 77.
// With exactly 1023 the piece is full before its line end is seen, so the next read meets that
// line end and returns an empty line. CR LF and LF CR each count as one line end, two CRs as two.
// After a zero byte the rest of that line is lost, but the next line is read as usual.
TEST(IniLines, LineEndsAndLengths) {
  const std::string x1100(1100, 'X');
  const std::string xmax(zeti::kIniLineMax, 'X');
  const LineCase cases[] = {
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"LF only", "A\nB\n", {"A", "B"}},
      {"CR only", "A\rB\r", {"A", "B"}},
      {"LF CR is one line end", "A\n\rB", {"A", "B"}},
      {"two CRs are two line ends", "A\r\rB", {"A", "", "B"}},
      {"empty line between", "A\r\n\r\nB", {"A", "", "B"}},
      {"no line end at the end", "A\r\nB", {"A", "B"}},
      {"empty file", "", {}},
      {"1100 characters read as 1023 + 77", x1100 + "\r\nB", {xmax, std::string(77, 'X'), "B"}},
      {"exactly 1023 and its line end", xmax + "\r\nB", {xmax, "", "B"}},
      {"a byte-order mark at the start is skipped",
       "\xEF\xBB\xBF"
       "A\r\n",
       {"A"}},
      {"a zero byte ends the content", std::string("A\0B\r\nC", 6), {"A", "C"}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(all_lines(c.bytes), c.lines) << c.what;
}

// The result is the length of the line plus 1, so an empty line gives 1 and 0 is left to mean the
// end of the file. "ab" gives 3 and arrives in upper case.
TEST(IniLines, SettingLineCountsEmptyLinesAsLines) {
  IniFile file = zeti::ini_from_bytes("\r\nab\r\n");
  std::string line;
  EXPECT_EQ(zeti::read_setting_line(file, line), 1u);
  EXPECT_EQ(zeti::read_setting_line(file, line), 3u);
  EXPECT_EQ(line, "AB");
  EXPECT_EQ(zeti::read_setting_line(file, line), 0u);
}

// A quoted part keeps its case, and an opened quote that is not closed protects the rest of the
// line. A backslash protects the character after it: in a\bc the b stays while the c is raised,
// and inside quotes \" does not close the quote. A semicolon counts as the start of a comment
// outside quotes alone. Letters beyond ASCII are left as they are.
TEST(IniLines, UpperCasingOutsideQuotesAndBeforeTheFirstSemicolon) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"key=value", "KEY=VALUE"},
      {"pass=\"aBc\"x", "PASS=\"aBc\"X"},
      {"k='a',b", "K='a',B"},
      {"k=a\\bc", "K=A\\bC"},
      {"k=ab;cd", "K=AB;cd"},
      {"k=\"a;b\"c;d", "K=\"a;b\"C;d"},
      {"k=\"a\\\"b\"c", "K=\"a\\\"b\"C"},
      {"k=\"open", "K=\"open"},
      {"; comment", "; comment"},
      {"k=\xe4\xfc", "K=\xe4\xfc"},
  };
  for (const auto& c : cases) {
    std::string line = c.in;
    zeti::uppercase_setting_line(line);
    EXPECT_EQ(line, c.out) << c.in;
  }
}

// The first separator splits, so the value may contain more of them. Blanks and tabs are skipped
// in front of the key and in front of the value, but stay at the end of either: "KEY " is a
// different key from "KEY". Without a separator the whole text becomes the key, the value is
// emptied and the result is false.
TEST(IniLines, SplitAt) {
  const struct {
    const char* text;
    char separator;
    const char* key;
    const char* value;
    bool found;
  } cases[] = {
      {"KEY=VALUE", '=', "KEY", "VALUE", true},
      {" \tKEY= \tVALUE  ", '=', "KEY", "VALUE  ", true},
      {"KEY =X", '=', "KEY ", "X", true},
      {"NOEQUAL", '=', "NOEQUAL", "", false},
      {"=X", '=', "", "X", true},
      {"A=B=C", '=', "A", "B=C", true},
      {"ANY\nTOP\n", '\n', "ANY", "TOP\n", true},
  };
  for (const auto& c : cases) {
    std::string key, value;
    EXPECT_EQ(zeti::split_at(c.text, c.separator, &key, &value), c.found) << c.text;
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  std::string key;
  // The value pointer may be null when the caller wants the key alone.
  EXPECT_TRUE(zeti::split_at("A=B", '=', &key, nullptr));
  EXPECT_EQ(key, "A");
}

// Reads `file` into fresh defaults (flags cleared, port 1) and returns the record.
SampleSettings read_sample(std::string_view file_bytes) {
  SampleSettings s;
  // Cleared so that a flag found set afterwards must have come from the file.
  s.flags = 0;
  // The table refers to the fields of s, so reading through it changes s itself.
  auto table = zeti_test::sample_table(s);
  IniFile file = zeti::ini_from_bytes(file_bytes);
  // True even when the section is missing or the file is empty; the record then keeps its previous
  // values.
  EXPECT_TRUE(zeti::read_section(table, &file));
  return s;
}

// A port of 1 or flags of 0 in the expected columns means that the line was not read. A section
// ends at the next header or at a line without "=", and a line of blanks is such a line, whereas
// an empty line or a comment is passed over. Headers are compared over the length of the wanted
// name alone, so [TOOLBARX] matches TOOLBAR but [TOOLBA] does not. In "visible = true" the key
// keeps its trailing blank and matches nothing.
TEST(IniSections, WhichLinesAreRead) {
  const struct {
    const char* what;
    const char* file;
    uint8_t flags;
    uint8_t port;
  } cases[] = {
      {"plain", "[TOOLBAR]\r\nVISIBLE=TRUE\r\nPORT=3\r\n", zeti_test::kVisible, 3},
      {"lower case key and header", "[toolbar]\r\nvisible=true\r\n", zeti_test::kVisible, 1},
      {"blank before = makes another key", "[TOOLBAR]\r\nvisible = true\r\n", 0, 1},
      {"blanks before the key and after =", "[TOOLBAR]\r\n \tPORT= \t2\r\n", 0, 2},
      {"header compared by the name's length", "[TOOLBARX]\r\nPORT=3\r\n", 0, 3},
      {"header without ]", "[TOOLBAR\r\nPORT=3\r\n", 0, 3},
      {"shorter header is another section", "[TOOLBA]\r\nPORT=3\r\n", 0, 1},
      {"header not in column 1", " [TOOLBAR]\r\nPORT=3\r\n", 0, 1},
      {"a line without = ends the section", "[TOOLBAR]\r\nPORT=3\r\ngarbage\r\nVISIBLE=1\r\n", 0,
       3},
      {"a line of blanks ends the section too", "[TOOLBAR]\r\n  \r\nPORT=3\r\n", 0, 1},
      {"empty and comment lines do not", "[TOOLBAR]\r\n\r\n;PORT=4\r\n\r\nPORT=3\r\n", 0, 3},
      {"the next header ends the section", "[TOOLBAR]\r\n[WINDOW]\r\nPORT=3\r\n", 0, 1},
      {"the later of two lines wins", "[TOOLBAR]\r\nPORT=3\r\nPORT=2\r\n", 0, 2},
      {"only the first of two sections", "[TOOLBAR]\r\nPORT=3\r\n[TOOLBAR]\r\nPORT=2\r\n", 0, 3},
      {"section anywhere in the file", "[WINDOW]\r\nPORT=4\r\n\r\n[TOOLBAR]\r\nPORT=2\r\n", 0, 2},
      {"keys before any header are not read", "PORT=3\r\n[TOOLBAR]\r\n", 0, 1},
      {"missing section", "[WINDOW]\r\nPORT=3\r\n", 0, 1},
      {"empty file", "", 0, 1},
      {"LF line ends", "[TOOLBAR]\nVISIBLE=ON\nPORT=4\n", zeti_test::kVisible, 4},
  };
  for (const auto& c : cases) {
    SampleSettings s = read_sample(c.file);
    EXPECT_EQ(s.flags, c.flags) << c.what;
    EXPECT_EQ(s.port, c.port) << c.what;
  }
}

TEST(IniSections, SemicolonInsideAValueIsNoComment) {
  SampleSettings s = read_sample("[TOOLBAR]\r\nDIR=ab;cd\r\n");
  // The semicolon ends the upper-casing, as for a comment, yet the text after it still belongs to
  // the value.
  EXPECT_STREQ(s.dir, "AB;cd");
}

TEST(IniSections, KeysOfMoreThan31CharactersAreIgnored) {
  // Two keys that differ by one character in length stand on either side of the limit. They are
  // declared before the table because its entries hold bare pointers into them.
  std::string key31(31, 'K'), key32(32, 'K');
  uint8_t a = 0, b = 0;
  zeti::SettingDescriptor table[] = {
      {"LONG", 't', 0, 0, 0, 0, nullptr, nullptr},
      {key31.c_str(), 'u', 1, 0, 255, 0xFF, &a, nullptr},
      {key32.c_str(), 'u', 1, 0, 255, 0xFF, &b, nullptr},
  };
  IniFile file = zeti::ini_from_bytes("[LONG]\r\n" + key31 + "=7\r\n" + key32 + "=9\r\n");
  EXPECT_TRUE(zeti::read_section(table, &file));
  EXPECT_EQ(a, 7);
  // The longer key is in both the table and the file, and its variable still keeps its starting
  // value.
  EXPECT_EQ(b, 0);
}

// A null file is reported by false in both directions and is not an error that ends the program.
TEST(IniSections, NoFileOpen) {
  SampleSettings s;
  auto table = zeti_test::sample_table(s);
  EXPECT_FALSE(zeti::read_section(table, nullptr));
  EXPECT_FALSE(zeti::write_section(table, nullptr));
}

TEST(IniSections, FindSectionStandsOnTheLineAfterTheHeader) {
  IniFile file = zeti::ini_from_bytes("A=1\r\n[X]\r\n[TOOLBAR]\r\nB=2\r\nnone\r\n");
  ASSERT_TRUE(zeti::find_section(file, "TOOLBAR"));
  std::string key, value;
  ASSERT_TRUE(zeti::next_setting(file, key, value));
  EXPECT_EQ(key, "B");
  EXPECT_EQ(value, "2");
  // The end of the section is reported by false, but the key has already been filled with the
  // offending line.
  EXPECT_FALSE(zeti::next_setting(file, key, value));  // "none" has no "="
  EXPECT_EQ(key, "NONE");
  EXPECT_FALSE(zeti::find_section(file, "MISSING"));
  // The failed search for MISSING ran through the whole file, and X stands before TOOLBAR, so this
  // succeeds only if each search starts over.
  EXPECT_TRUE(zeti::find_section(file, "X"));  // searched again from the start
}

// The values are chosen to be awkward to write: INT32_MIN has no positive counterpart in 32 bits,
// 57600 exceeds a signed 16-bit number, and the init bytes include a blank and 0x23, whose name
// reads back as another code.
TEST(IniSections, WriteThenReadGivesTheSameValues) {
  SampleSettings written;
  written.position[2] = -7;
  written.flags = zeti_test::kDocked;
  written.init[0] = 0x0D;
  written.init[1] = ' ';
  written.init[2] = 0x23;
  written.hour = 24;
  written.offset = -1000;
  written.total = INT32_MIN;
  written.baud = 57600;
  written.port = 4;
  written.driver = 3;
  std::snprintf(written.dir, sizeof written.dir, "C:\\ZETI\\");
  // The quote, the backslash and the CR would end the value or the line if written bare, so they
  // have to be escaped on the way out and restored on the way in. The literal is split because the
  // digit 1 would otherwise become part of the hex escape \xfc.
  std::snprintf(written.password, sizeof written.password,
                "a\"b\\c\r\xfc"
                "1x");
  zeti::IniOutput out;
  ASSERT_TRUE(zeti::write_section(zeti_test::sample_table(written), &out));

  // Read into a second record with default values, so a setting lost on the way shows up as a
  // difference instead of keeping the value that was written.
  SampleSettings read;
  auto table = zeti_test::sample_table(read);
  IniFile file = zeti::ini_from_bytes(out.text);
  ASSERT_TRUE(zeti::read_section(table, &file));
  SCOPED_TRACE(out.text);
  zeti_test::expect_same(read, written);
}

// Compares the complete text, so the order of the keys, their notation and the closing empty line
// are all fixed by this one expectation.
TEST(IniSections, WriteSectionInTableOrderWithAnEmptyLineAfter) {
  SampleSettings s;
  zeti::IniOutput out;
  ASSERT_TRUE(zeti::write_section(zeti_test::sample_table(s), &out));
  EXPECT_EQ(out.text, zeti_test::kSampleDefaultsWritten);
}

TEST(IniSections, ANullNameEndsTheTable) {
  uint8_t a = 1, b = 2;
  // The first entry, of type 't', carries the section name. The entry with the null name stands
  // before B, so B lies beyond the end although the array goes on.
  zeti::SettingDescriptor table[] = {
      {"T", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"A", 'u', 1, 0, 255, 0xFF, &a, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
      {"B", 'u', 1, 0, 255, 0xFF, &b, nullptr},
  };
  zeti::IniOutput out;
  zeti::write_section(table, &out);
  EXPECT_EQ(out.text, "[T]\r\nA=1\r\n\r\n");
  IniFile file = zeti::ini_from_bytes("[T]\r\nA=5\r\nB=6\r\n");
  zeti::read_section(table, &file);
  EXPECT_EQ(a, 5);
  // B=6 is in the file, but its entry comes after the null name, so b keeps its 2.
  EXPECT_EQ(b, 2);
}

}  // namespace
