// ESC and CSI sequences: designations, invocations, full-screen and full-row
// attributes, the terminal switch, colour table selection, flash modes, scroll areas.
#include <gtest/gtest.h>

#include "decoder/page_ops.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"

using namespace zeti;
using namespace zeti_test;
using namespace zeti_test::cept;

namespace {

// The byte after ESC picks the register: ( ) * + stand for G0 to G3. The final byte then picks the
// set, and a space before it selects the DRCS instead, so ") @" and ")@" differ. Finals from A to
// G count up from 9, which gives 15 for G.
TEST(Designation, FinalBytesChooseTheSetOfARegister) {
  struct Case {
    std::string sequence;
    int reg;
    CharSetCode set;
  };
  const Case cases[] = {
      {ESC + ") @", 1, kSetDrcs},         {ESC + ")@", 1, kSetPrimary}, {ESC + "*c", 2, kSetMosaic},
      {ESC + "+b", 3, kSetSupplementary}, {ESC + "(d", 0, kSetThird},   {ESC + "(G", 0, 15},
      {ESC + "+x", 3, kSetThird},  // unknown final: no change
  };
  for (const Case& c : cases) {
    DecodedPage p = decode(c.sequence);
    EXPECT_EQ(p.d().st.g[c.reg], c.set) << c.sequence.substr(1);
    // An unknown final is consumed as well; the decoder must not stay inside the sequence and
    // swallow the text after it.
    EXPECT_EQ(p.d().state, &state_ground);
  }
}

// The set is stored with the cell when the character is written, so the same byte gives a letter
// before the designation and a mosaic after it.
TEST(Designation, CellsAlreadyWrittenKeepTheirSet) {
  DecodedPage p = decode("a" + ESC + "(c" + "a");
  EXPECT_EQ(p.cell(0, 0).glyph, 'a');
  EXPECT_EQ(p.cell(1, 0).char_set, kSetMosaic);
}

TEST(Invocation, LockingShiftsIntoTheRightHalf) {
  struct Case {
    std::string shift;
    GlyphCode glyph;
  };
  // 0xA1 is position 0x21 of whichever set is in the right half: ESC ~ brings in G1, ESC } G2 and
  // ESC | G3, which shows the substitute glyph there.
  const Case cases[] = {{ESC + "~", 417}, {ESC + "}", 94}, {ESC + "|", kSubstituteGlyph}};
  for (const Case& c : cases) {
    DecodedPage p = decode(c.shift + "\xa1");
    EXPECT_EQ(p.cell(0, 0).glyph, c.glyph) << c.shift.substr(1);
  }
  // The same registers shifted into the left half: "!" through G2 gives glyph 94, as 0xA1 did
  // above.
  DecodedPage ls2 = decode(ESC + "n" + "!" + ESC + "o" + "@");
  EXPECT_EQ(ls2.cell(0, 0).glyph, 94);
  EXPECT_EQ(ls2.cell(1, 0).glyph, 256);
}

TEST(C1Invocation, SwitchesAttributeModeAndResetsTheAttributes) {
  DecodedPage p = decode(c1(0x81) + ESC + "\"A");
  EXPECT_TRUE(p.d().st.parallel);
  EXPECT_EQ(p.d().st.templ.fg, 7);
  p.feed(ESC + "\"@");
  EXPECT_FALSE(p.d().st.parallel);
  p.feed(ESC + "\"B");
  EXPECT_FALSE(p.d().st.parallel);
}

// The index is eight times the selected table plus the low bits of the final: table 1 and R (0x52)
// give 8 + 2 = 10. The final ^ gives 8 whatever the table.
TEST(FullScreen, BackgroundColoursTheScreenAndEveryRow) {
  DecodedPage p = decode(CSI + "1@" + ESC + "# R");
  EXPECT_EQ(p.d().page.screen_background.index, 10);
  EXPECT_EQ(p.d().page.row_background[23].index, 10);
  EXPECT_EQ(p.d().page.palette[kPaletteScreenBackground], (Rgb{0, 0x78, 0}));
  EXPECT_EQ(p.renderer->events.back(), "page");
  p.feed(ESC + "# ^");
  EXPECT_EQ(p.d().page.screen_background.index, 8);
}

TEST(FullRow, AttributesApplyToTheWholeCursorRow) {
  DecodedPage p = decode(at(5, 3) + "abc" + ESC + "#!A" + ESC + "#!]" + ESC + "#!H");
  // Columns left of, inside and right of the text, since the attribute ignores where the cursor
  // stands in the row.
  for (int x : {0, 6, 39}) {
    EXPECT_EQ(p.cell(x, 3).fg, 1) << x;
    EXPECT_EQ(p.cell(x, 3).flags & kFlagInverted, kFlagInverted) << x;
    EXPECT_EQ(p.cell(x, 3).flash, kFlashNormal) << x;
  }
  EXPECT_EQ(p.cell(0, 2).fg, 7);
  EXPECT_EQ(p.d().st.column, 8) << "full-row attributes do not move the cursor";
  DecodedPage ignored = decode(at(5, 3) + c1(0x8D) + "x" + ESC + "#!M");
  EXPECT_EQ(ignored.cell(6, 3).size, kSizeDoubleHeight) << "no full-row double height";
  DecodedPage normal = decode(at(5, 3) + c1(0x8D) + "x" + ESC + "#!L");
  EXPECT_EQ(normal.cell(6, 3).size, kSizeNormal);
}

TEST(FullRow, RowBackgroundChangesOnlyThatRowsBand) {
  DecodedPage p = decode(at(0, 6) + ESC + "#!T");
  EXPECT_EQ(p.d().page.row_background[6].index, 4);
  EXPECT_EQ(p.d().page.row_background[5].index, 8);
  EXPECT_EQ(p.d().page.palette[kPaletteRowBackground + 6], (Rgb{0, 0, 0xF0}));
  // A row background has its own palette entry, so one band is redrawn and not the page.
  EXPECT_EQ(p.renderer->events, std::vector<std::string>{"band 6"});
}

TEST(TerminalSwitch, OnlyTheWholeSequenceRequestsVt100) {
  EXPECT_EQ(decode(ESC + "%D~B@").d().requested_mode, TerminalMode::Vt100);
  // The failed sequence is dropped whole: x lands in column 0 and none of its bytes appear as
  // text.
  DecodedPage broken = decode(ESC + "%D~A" + "x");
  EXPECT_EQ(broken.d().requested_mode, TerminalMode::Cept);
  EXPECT_EQ(broken.cell(0, 0).code, 'x');
  EXPECT_EQ(decode(ESC + "[").d().requested_mode, TerminalMode::Vt100);
}

TEST(Csi, ColourTableSelection) {
  // 3 * 8 + 1 = 25. The serial attribute takes column 0, so x is in column 1; in parallel mode
  // below it takes no position. Parameter 4 selects table 0 again.
  EXPECT_EQ(decode(CSI + "3@" + c1(0x81) + "x").cell(1, 0).fg, 25);
  EXPECT_EQ(decode(CSI + "4@" + c1(0x81) + "x").cell(1, 0).fg, 1);
  EXPECT_EQ(decode(CSI + "2@" + ESC + "\"A" + c1(0x92) + "x").cell(0, 0).bg, 18);
}

TEST(Csi, FlashModesInSerialModeRunOverTheRow) {
  struct Case {
    std::string parameter;
    uint8_t flash;
  };
  const Case cases[] = {{"0", kFlashInverted},
                        {"1", kFlashReduced},
                        {"3", kFlashNormal | kFlashPhase2},
                        {"5", kFlashNormal | kFlashPhase1 | kFlashIncrement},
                        {"9", kFlashNormal}};
  for (const Case& c : cases) {
    DecodedPage p = decode(c1(0x88) + CSI + c.parameter + "A" + "x");
    // Column 5 lies beyond the text, so the mode must have run along the row. The unknown
    // parameter 9 leaves the normal flash.
    EXPECT_EQ(p.cell(5, 0).flash, c.flash) << c.parameter;
  }
}

TEST(Csi, ProtectionKeepsTextAndClearsFromTheDecoder) {
  // Protection covers the whole row, also left of the cursor, so neither XX nor CAN changes it.
  DecodedPage p = decode(at(0, 2) + "keep" + CSI + "1P" + at(0, 2) + "XX" + CAN);
  EXPECT_EQ(row_text(p.d(), 2), "keep");
  p.feed(at(0, 2) + CSI + "1Q" + "XX");
  EXPECT_EQ(row_text(p.d(), 2), "XXep");
  DecodedPage two = decode(at(0, 2) + CSI + "2P" + "x");
  EXPECT_EQ(two.cell(0, 2).flags & kFlagProtected, 0) << "only parameter 1 protects";
}

// Parameters count rows from 1, the state from 0, and 99 in both fields means no area. A pair that
// is refused, such as 6;5, also removes the area set before; a single row (5;5) is accepted.
TEST(Csi, ScrollAreaAcceptance) {
  struct Case {
    std::string parameters;
    int top, bottom;
  };
  const Case cases[] = {
      {"2;22", 1, 21}, {"1;24", 99, 99}, {"1;23", 0, 22}, {"5;5", 4, 4},
      {"6;5", 99, 99}, {"0;5", 99, 99},  {"3", 3, 8},     {"1;2;3", 3, 8},
  };
  for (const Case& c : cases) {  // without two values the area of rows 4-9 stays
    DecodedPage p = decode(CSI + "4;9U" + CSI + c.parameters + "U");
    EXPECT_EQ(p.d().st.scroll_top, c.top) << c.parameters;
    EXPECT_EQ(p.d().st.scroll_bottom, c.bottom) << c.parameters;
  }
  DecodedPage rows20 = decode(US + "-B" + at(0, 0) + CSI + "1;20U");
  EXPECT_EQ(rows20.d().st.scroll_top, 99) << "the last row of a 20-row format";
  DecodedPage deleted = decode(CSI + "2;5U" + CSI + "0V");
  EXPECT_EQ(deleted.d().st.scroll_top, 99);
  EXPECT_EQ(deleted.d().st.scroll_bottom, 99);
}

TEST(Csi, ParametersWrapAt256AndTooManyStayInsideTheArray) {
  // Table 2, so 2 * 8 + 1 = 17.
  EXPECT_EQ(decode(CSI + "258@" + c1(0x81) + "x").cell(1, 0).fg, 17);  // 258 mod 256 = 2
  DecodedPage p = decode(CSI + "1" + std::string(40, ';') + "1@" + "y");
  EXPECT_EQ(p.cell(0, 0).code, 'y');
}

TEST(Csi, StopConcealInSerialMode) {
  // The conceal attribute sits in column 0 and hides a and b. Stopping it there runs over both
  // and, like other serial attributes, moves the cursor on by one.
  DecodedPage p = decode(c1(0x98) + "ab" + at(0, 0) + CSI + "B");
  EXPECT_EQ(p.cell(0, 0).flags & kFlagConcealed, 0);
  EXPECT_EQ(p.cell(2, 0).flags & kFlagConcealed, 0);
  EXPECT_EQ(p.d().st.column, 1);
}

}  // namespace
