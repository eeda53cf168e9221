// The VT100/ANSI mode: writing, cursor functions, erasing, rendition, screen modes,
// the reports and the switches between the two terminal modes.
#include <gtest/gtest.h>

#include "decoder/page_ops.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"

using namespace zeti;
using namespace zeti_test;
using namespace zeti_test::cept;

namespace {

DecodedPage vt100(bool datexj = true) {
  DecodedPage p = new_page();
  p.d().datexj = datexj;
  set_terminal_mode(p.d(), TerminalMode::Vt100);
  return p;
}

const std::string kCsi = ESC + "[";

TEST(Vt100, EntersWithTheEightyColumnFormatAndThePcCharacterSet) {
  DecodedPage p = vt100();
  EXPECT_EQ(p.d().page.format.last_column, 79);
  p.feed("A\x84[");  // the PC set by the whole byte; [ is the German variant's Ä
  EXPECT_EQ(p.cell(0, 0).char_set, kSetVt100);
  EXPECT_EQ(p.cell(1, 0).glyph, 512 + 4);
  EXPECT_EQ(p.cell(2, 0).glyph, 91);
  EXPECT_EQ(p.cell(0, 0).bg, 8) << "ANSI background 0 is colour 8, painted as colour 0";
  DecodedPage plain = vt100(false);
  plain.feed("[");
  EXPECT_EQ(plain.cell(0, 0).glyph, 363);
}

TEST(Vt100, CursorPositions) {
  struct Case {
    std::string sequence;
    int column, row;
  };
  const Case cases[] = {
      {kCsi + "H", 0, 0},
      {kCsi + "0;0H", 0, 0},
      {kCsi + "30;99H", 79, 23},
      {kCsi + "5;10H", 9, 4},
      {kCsi + "5H", 0, 4},
      {kCsi + "5;10H" + kCsi + "2A", 9, 2},
      {kCsi + "5;10H" + kCsi + "C", 10, 4},
      {kCsi + "5;10H" + kCsi + "s" + kCsi + "H" + kCsi + "u", 9, 4},
  };
  for (const Case& c : cases) {
    DecodedPage p = vt100();
    p.feed(c.sequence);
    EXPECT_EQ(p.d().st.column, c.column) << testing::PrintToString(c.sequence);
    EXPECT_EQ(p.d().st.row, c.row) << testing::PrintToString(c.sequence);
  }
}

TEST(Vt100, ALineFeedOnTheLastRowScrollsBeforeTheNextCharacter) {
  DecodedPage p = vt100();
  p.feed("top" + kCsi + "24;1H" + "\n");
  EXPECT_EQ(p.d().st.row, 23);
  EXPECT_EQ(row_text(p.d(), 0), "top");
  p.feed("x");
  EXPECT_EQ(row_text(p.d(), 0), "") << "the page moved up one row";
  EXPECT_EQ(p.cell(0, 23).code, 'x');
}

void to_vt100(Decoder& d) {
  set_terminal_mode(d, TerminalMode::Vt100);
}
void to_vt100_elsewhere(Decoder& d) {
  d.datexj = false;
  set_terminal_mode(d, TerminalMode::Vt100);
}

// Each line feed on the last row is a scroll of its own; cursor down only reaches the
// row (a host's ESC [ 99 B must not wipe the page), and a wrap at the last cell is a
// new line too.
TEST(Vt100, EveryLineFeedOnTheLastRowScrollsOnce) {
  const std::string rows = "a\r\nb\r\nc\r\nd" + kCsi + "24;1H";
  struct Case {
    const char* name;
    std::string moves;
    const char* row0;
  };
  const Case cases[] = {
      {"one line feed", "\n", "b"},
      {"two line feeds", "\n\n", "c"},
      {"three line feeds", "\n\n\n", "d"},
      {"cursor down 99", kCsi + "99B", "b"},
      {"cursor down, then a line feed", kCsi + "B\n", "c"},
      {"a wrap and a line feed", kCsi + "24;80H" + "z\n", "c"},
      {"more line feeds than rows", std::string(40, '\n'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPage p = decode(rows + c.moves + "x", to_vt100);
    EXPECT_EQ(row_text(p.d(), 0), c.row0);
    EXPECT_EQ(p.cell(0, 23).code, 'x');
    EXPECT_EQ(p.d().st.row, 23);
    EXPECT_EQ(p.d().vt_pending_scroll, 0);
  }
}

// Sequences the mode does not carry out are taken whole up to their final byte: an
// escape sequence's intermediates (0x20-0x2F) up to a final 0x30-0x7E, a control
// sequence's parameters (0x30-0x3F) and intermediates up to a final 0x40-0x7E. Nothing
// of them is shown; a control inside one still works.
TEST(Vt100, UnknownSequencesAreTakenWholeByTheirFinalByte) {
  const std::string sequences[] = {
      ESC + "(B",             // the ASCII set into G0
      ESC + ")0",             // line drawing into G1
      ESC + "$)B",            // two intermediates
      ESC + "7" + ESC + "8",  // cursor saved and restored
      ESC + "=" + ESC + ">",  // keypad modes
      ESC + "c",              // a full reset
      ESC + "#8",             // the alignment test (DATEXJ off: no switch)
      ESC + "%G",             // UTF-8 (DATEXJ off)
      kCsi + ">c",            // the secondary device attributes
      kCsi + "0 q",           // the cursor's shape: an intermediate
      kCsi + "!p",            // a soft reset
      kCsi + "38:5:196m",     // sub-parameters
      kCsi + "?1049h",        // a value beyond a byte: not the cursor's 25
      kCsi + "?2004l",
      kCsi + "<0;1;1M",
  };
  for (const std::string& s : sequences) {
    SCOPED_TRACE(testing::PrintToString(s));
    DecodedPage p = decode(kCsi + "?25l" + "ab" + s + "x", to_vt100_elsewhere);
    EXPECT_EQ(row_text(p.d(), 0), "abx");
    EXPECT_EQ(p.d().state, &state_vt100_ground);
    EXPECT_FALSE(p.d().st.cursor_visible) << "the cursor stays hidden";
    EXPECT_EQ(p.cell(2, 0).fg, 7) << "the rendition unchanged";
    EXPECT_EQ(p.cell(2, 0).flash, 0);
  }
  // A CR, an ESC or a byte of the upper half ends a sequence cut short and is taken as
  // in the ground state; DEL inside one is ignored.
  DecodedPage p =
      decode("ab" + ESC + "(\rx" + ESC + "[1" + ESC + "[Cy" + ESC + "[2\x7f;3Hz" + ESC + "[\x84",
             to_vt100_elsewhere);
  EXPECT_EQ(row_text(p.d(), 0), "xby");
  EXPECT_EQ(p.cell(2, 1).code, 'z');
  EXPECT_EQ(p.cell(3, 1).glyph, 512 + 4);
}

TEST(Vt100, Erasing) {
  const std::string page = kCsi + "1;1H" + "aaaa" + kCsi + "2;1H" + "bbbb" + kCsi + "2;3H";
  struct Case {
    std::string erase;
    const char* row0;
    const char* row1;
  };
  const Case cases[] = {{kCsi + "2J", "", ""},       {kCsi + "J", "", ""},
                        {kCsi + "0J", "aaaa", "bb"}, {kCsi + "1J", "", "   b"},
                        {kCsi + "K", "aaaa", "bb"},  {kCsi + "1K", "aaaa", "   b"},
                        {kCsi + "2K", "aaaa", ""}};
  for (const Case& c : cases) {
    DecodedPage p = vt100();
    p.feed(page + c.erase);
    EXPECT_EQ(row_text(p.d(), 0), c.row0) << testing::PrintToString(c.erase);
    EXPECT_EQ(row_text(p.d(), 1), c.row1) << testing::PrintToString(c.erase);
  }
}

TEST(Vt100, Rendition) {
  DecodedPage p = vt100();
  p.feed(kCsi + "31;44m" + "a" + kCsi + "7m" + "b" + kCsi + "7m" + "c" + kCsi + "2m" + kCsi +
         "30m" + "d" + kCsi + "0;4;5m" + "e");
  EXPECT_EQ(p.cell(0, 0).fg, 1);
  EXPECT_EQ(p.cell(0, 0).bg, 12);
  EXPECT_EQ(p.cell(1, 0).fg, 4);  // swapped
  EXPECT_EQ(p.cell(2, 0).fg, 1) << "swapping twice restores the colours";
  EXPECT_EQ(p.cell(3, 0).fg, 15) << "dim black is grey";
  EXPECT_EQ(p.cell(4, 0).fg, 7);
  EXPECT_EQ(p.cell(4, 0).flags & kFlagLining, kFlagLining);
  EXPECT_EQ(p.cell(4, 0).flash, kFlashNormal);
}

TEST(Vt100, ScreenModesAndWrap) {
  DecodedPage p = vt100();
  p.feed(kCsi + "=7l" + kCsi + "1;80H" + "x");
  EXPECT_EQ(p.d().st.column, 79) << "wrap off: the cursor stays at the last column";
  p.feed(kCsi + "=1h");
  EXPECT_EQ(p.d().page.format.last_column, 39);
  EXPECT_TRUE(p.d().st.wrap);
  p.feed(kCsi + "=h");  // missing: 3, 80 columns
  EXPECT_EQ(p.d().page.format.last_column, 79);
}

TEST(Vt100, FillRectangleAndReports) {
  DecodedPage p = vt100();
  p.feed(kCsi + "2;3;2;4;42I");
  EXPECT_EQ(row_text(p.d(), 1), "  ****");
  EXPECT_EQ(row_text(p.d(), 2), "  ****");
  EXPECT_EQ(row_text(p.d(), 3), "");
  p.feed(kCsi + "5n" + kCsi + "6n" + kCsi + "42n");
  EXPECT_TRUE(p.d().identification_requested);
  EXPECT_TRUE(p.d().cursor_report_requested);
  EXPECT_TRUE(p.d().third_report_requested);
}

TEST(Vt100, SwitchingBetweenTheModes) {
  // CEPT asks for VT100 with ESC [; the sequence goes on in the new mode.
  DecodedPage p = new_page();
  p.feed("cept" + kCsi);
  ASSERT_EQ(p.d().requested_mode, TerminalMode::Vt100);
  set_terminal_mode(p.d(), TerminalMode::Vt100);
  p.feed("2J" + std::string("vt"));
  EXPECT_EQ(row_text(p.d(), 0), "    vt") << "erased; the cursor stays where CEPT left it";
  // ESC % D ` @ goes back on a videotex line, and is ignored byte by byte elsewhere.
  p.feed(ESC + "%D`@");
  EXPECT_EQ(p.d().requested_mode, TerminalMode::Cept);
  DecodedPage other = vt100(false);
  other.feed(ESC + "%D`@" + "x");
  EXPECT_EQ(other.d().requested_mode, TerminalMode::Vt100);
  // ESC % keeps the escape state, D ends it; the rest is plain text.
  EXPECT_EQ(other.cell(0, 0).code, '`');
  EXPECT_EQ(other.cell(1, 0).code, '@');
  // 0x1F cuts back to CEPT's unit-separator state.
  DecodedPage cut = vt100();
  cut.feed("\x1f");
  EXPECT_EQ(cut.d().requested_mode, TerminalMode::Cept);
  EXPECT_EQ(cut.d().state, &state_unit_separator);
  set_terminal_mode(cut.d(), TerminalMode::Cept);
  EXPECT_EQ(cut.d().page.format.last_column, 39);
  EXPECT_EQ(cut.d().st.scroll_top, kNoScrollArea);
}

}  // namespace
