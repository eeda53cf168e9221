// The ground state: text capture, characters and diacritics, cursor movement and
// wrapping, repetition, serial and parallel attributes, clearing, scrolling, cursor.
#include <gtest/gtest.h>

#include "decoder/page_ops.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"

using namespace zeti;
using namespace zeti_test;
using namespace zeti_test::cept;

namespace {

std::string captured(const Decoder& d) {
  return reinterpret_cast<const char*>(d.text_capture.text.data());
}

TEST(TextCapture, KeepsTheLatestTextUntilTheNextPrintableByte) {
  DecodedPage p = decode("OK\r\n");
  EXPECT_EQ(captured(p.d()), "OK");
  p.feed("X");
  EXPECT_EQ(captured(p.d()), "X");
  p.feed(US + "A" + "A" + "Z");  // US restarts too; the addressing bytes are not text
  EXPECT_EQ(captured(p.d()), "Z");
}

TEST(TextCapture, StoresAtMost127Bytes) {
  DecodedPage p = decode(std::string(127, 'a') + "bc");
  EXPECT_EQ(captured(p.d()), std::string(127, 'a'));
  p.feed(APR + "q");
  EXPECT_EQ(captured(p.d()), "q");
}

// Single shifts and the serial attributes that set one field go on inside a text run:
// neither is captured, and RPT repeats the last character, not the attribute.
TEST(TextCapture, LeavesOutTheControlsInsideText) {
  DecodedPage p = decode(at(0, 2) + "f" + SS2 + "Hur" + c1(0x82) + "Sie" + c1(0x8B) + RPT +
                         b(0x42) + c1(0x9D) + c1(0x88) + "x");
  EXPECT_EQ(captured(p.d()), "f\x48urSiex");
  EXPECT_EQ(row_text(p.d(), 2), "f\x81r Sie ee  x");  // ü in code page 437
  EXPECT_EQ(p.cell(5, 2).fg, 2);
  EXPECT_EQ(p.cell(9, 2).flags & kFlagBoxed, kFlagBoxed);
  EXPECT_EQ(p.cell(12, 2).bg, 2);  // the background takes the foreground at the attribute
  EXPECT_EQ(p.cell(12, 2).flash, kFlashNormal);
}

// In serial mosaic mode an attribute's position shows the held mosaic, also in the middle
// of a run of mosaics.
TEST(SerialAttributes, InMosaicModeThePositionShowsTheHeldMosaic) {
  DecodedPage p = decode(c1(0x91) + b(0xED) + c1(0x89) + b(0x6D));
  EXPECT_EQ(p.cell(2, 0).char_set, kSetSerialMosaic);
  EXPECT_EQ(p.cell(3, 0).code, 0x6D);
}

// Inside text, RPT, the shifts and the mosaic attributes go on in the run; where the run
// would not give what their state routines give (a repeat reaching the last column, a
// diacritic or a single shift to repeat or to hold), those take them. decode() checks each
// stream, fed whole, byte by byte and split, against the decoder without shortcuts.
TEST(TextRuns, TakeRepeatsShiftsAndMosaicAttributesAsTheStateRoutinesDo) {
  struct Case {
    std::string stream;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {"ab" + RPT + b(0x43) + "c", 0, "abbbbc"},
      {"f" + SS2 + "Hu" + RPT + b(0x42) + "!", 0, "f\x81\x81\x81!"},  // the diacritic repeats
      {at(37, 2) + "x" + RPT + b(0x42) + "y", 3, "y"},  // the repeat wraps even with wrap off
      {US + "-" + b(0x71) + at(37, 2) + "x" + RPT + b(0x42) + "y", 3, "y"},
      {"a" + SS2 + c1(0x9E) + "b", 0, "a"},  // the held byte takes the single shift
  };
  for (const Case& c : cases) {
    DecodedPage p = decode(c.stream);
    EXPECT_EQ(row_text(p.d(), c.row).substr(0, c.text.size()), c.text) << c.stream;
  }

  // Mosaic colours hold the cell's byte for their positions, a colour in text ends the
  // mosaic mode, LS0 and LS1 switch the set in the middle of text.
  DecodedPage p = decode("\x7f" + APB + c1(0x91) + "!" + RPT + b(0x42) + c1(0x9F) + "a" + c1(0x94) +
                         "#" + c1(0x82) + "b" + LS1 + "c" + LS0 + "d");
  const struct {
    int column;
    GlyphCode glyph;
    uint8_t fg;
  } cells[] = {{0, 511, 1}, {1, 417, 1}, {3, 417, 1}, {4, 511, 1}, {5, 'a', 1},
               {6, 416, 4}, {7, 419, 4}, {8, ' ', 2}, {9, 'b', 2}};
  for (const auto& c : cells) {
    EXPECT_EQ(p.cell(c.column, 0).glyph, c.glyph) << c.column;
    EXPECT_EQ(p.cell(c.column, 0).fg, c.fg) << c.column;
  }
  EXPECT_EQ(p.cell(10, 0).char_set, kSetMosaic);
  EXPECT_EQ(p.cell(11, 0).glyph, 'd');
  EXPECT_EQ(p.d().st.last_byte, 'd');
}

TEST(Characters, NonSpacingDiacriticWaitsForTheNextCharacter) {
  DecodedPage p = decode(SS2 + "H");  // 0x48: diaeresis, from G2
  EXPECT_EQ(p.d().st.column, 0);
  EXPECT_EQ(p.d().st.pending_diacritic, 8);
  p.feed("a");
  EXPECT_EQ(p.cell(0, 0).glyph, 123);  // ä
  EXPECT_EQ(p.cell(0, 0).diacritic, 8);
  p.feed("a");
  EXPECT_EQ(p.cell(1, 0).glyph, 'a');
  EXPECT_EQ(p.cell(1, 0).diacritic, 0);
}

// Every byte of the supplementary set, reached by SS2, through GR and designated into G0,
// each followed by a letter, in a row without sizes and behind a double height: 0x40 to
// 0x4F wait for the letter, all others are characters of their own. decode() holds the
// text runs to the plain rules for every byte.
TEST(Characters, EveryByteOfTheSupplementarySetInEveryPath) {
  for (const std::string& row_start : {at(0, 2), at(0, 2) + c1(0x8D)}) {
    std::string by_shift = row_start, by_gr = row_start, by_g0 = row_start + ESC + "(b";
    for (int byte = 0x20; byte < 0x80; ++byte) {
      by_shift += SS2 + b(byte) + "a";
      by_gr += b(byte | 0x80) + "a";
      by_g0 += b(byte) + "a";
    }
    for (const std::string& stream : {by_shift, by_gr, by_g0}) {
      DecodedPage p = decode(stream);
      int composed = 0, cells = 0;
      for (int y = 2; y < 8; ++y) {
        for (int x = 0; x < 40; ++x) {
          composed += p.cell(x, y).diacritic != 0;
          cells += p.cell(x, y).code != ' ' || p.cell(x, y).char_set != kSetPrimary;
        }
      }
      EXPECT_EQ(composed, 15) << "0x41 to 0x4F carry a diacritic to the next letter";
      EXPECT_EQ(cells, 96 + 80) << "each letter, and each byte outside 0x40 to 0x4F";
    }
  }
}

TEST(Characters, DiacriticsWithinTextAndRepeated) {
  // The diaeresis by SS2 and through GR in the middle of words; RPT repeats the letter
  // with its diacritic.
  DecodedPage p = decode("f" + SS2 + "Hur f\xc8ur " + SS2 + "Hu" + RPT + b(0x42) + "!");
  EXPECT_EQ(row_text(p.d(), 0), "f\x81r f\x81r \x81\x81\x81!");
  EXPECT_EQ(p.cell(5, 0).diacritic, 8);
  EXPECT_EQ(p.cell(6, 0).diacritic, 0);
  EXPECT_EQ(p.cell(10, 0).diacritic, 8);
  EXPECT_EQ(p.d().st.last_diacritic, 0);
  EXPECT_EQ(p.d().st.pending_diacritic, 0);
}

TEST(Characters, InvocationsAndSingleShiftsChooseTheSet) {
  DecodedPage p = decode(LS1 + "!" + LS0 + "!" + SS3 + "P" + "!" + ESC + "~" + "\xa1");
  EXPECT_EQ(p.cell(0, 0).glyph, 417);  // mosaic from G1
  EXPECT_EQ(p.cell(1, 0).glyph, '!');
  EXPECT_EQ(p.cell(2, 0).glyph, 272);  // third supplementary set, once
  EXPECT_EQ(p.cell(3, 0).glyph, '!');
  EXPECT_EQ(p.cell(4, 0).glyph, 417);  // G1 through GR after LS1R
  EXPECT_EQ(p.cell(4, 0).code, 0x21);
}

TEST(Characters, ParallelDoubleHeightWritesIntoTheRowAbove) {
  DecodedPage row5 = decode(ESC + "\"A" + at(0, 5) + c1(0x8D) + "X");
  EXPECT_EQ(row5.cell(0, 4).code, 'X');
  EXPECT_EQ(row5.cell(0, 5).code, ' ');
  EXPECT_EQ(row5.d().st.row, 5);
  DecodedPage row0 = decode(ESC + "\"A" + at(0, 0) + c1(0x8D) + "X");
  EXPECT_EQ(row0.cell(0, 0).code, 'X');
}

TEST(Characters, DoubleWidthAdvancesTwoColumns) {
  DecodedPage p = decode(ESC + "\"A" + c1(0x8E) + "AB");
  EXPECT_EQ(p.cell(0, 0).code, 'A');
  EXPECT_EQ(p.cell(2, 0).code, 'B');
  EXPECT_EQ(p.d().st.column, 4);
}

TEST(CursorMovement, WrapsAtThePageEdgesOnlyWhenWrapIsOn) {
  struct Case {
    std::string stream;
    int column, row;
  };
  const Case cases[] = {
      {at(39, 3) + APF, 0, 4},
      {at(39, 23) + APF, 0, 0},
      {at(0, 3) + APB, 39, 2},
      {at(0, 0) + APU, 0, 23},
      {US + "-" + b(0x71) + US + at(39, 3) + APF, 39, 3},  // wrap off: stays
      {US + "-" + b(0x71) + US + at(0, 3) + APB, 0, 3},
      {US + "-" + b(0x71) + US + at(5, 0) + APU, 5, 0},
  };
  for (const Case& c : cases) {
    DecodedPage p = decode(US + "/A" + c.stream);  // reset with clearing: no scroll area
    EXPECT_EQ(p.d().st.column, c.column);
    EXPECT_EQ(p.d().st.row, c.row);
  }
}

TEST(Repeat, RepeatsTheLastCharacterAndWrapsEvenWithWrapOff) {
  DecodedPage p = decode(US + "-" + b(0x71) + US + at(37, 2) + "x" + RPT + b(0x43));
  EXPECT_EQ(row_text(p.d(), 2), std::string(37, ' ') + "xxx");
  EXPECT_EQ(row_text(p.d(), 3), "x");
  DecodedPage shifted = decode(SS2 + "#" + RPT + b(0x42));  // the single shift repeats too
  EXPECT_EQ(shifted.cell(2, 0).glyph, 291);
  for (int count : {0x40, 0x20, 0x80}) {
    DecodedPage none = decode("a" + RPT + b(count) + "b");
    EXPECT_EQ(row_text(none.d(), 0), "ab") << count;  // the count byte is consumed
  }
}

TEST(SerialAttributes, AColourRunsToTheFirstCellThatDiffered) {
  // Red from one column onwards, then green from one before it: green stops at the red,
  // wherever the two stand (a run takes four cells a step, then the rest one by one).
  for (int start = 0; start < 4; ++start) {
    for (int red = start + 1; red < 40; ++red) {
      DecodedPage p = decode(at(red, 1) + c1(0x81) + at(start, 1) + c1(0x82));
      EXPECT_EQ(p.cell(red - 1, 1).fg, 2) << start << " " << red;
      EXPECT_EQ(p.cell(red, 1).fg, 1) << start << " " << red;
      EXPECT_EQ(p.cell(39, 1).fg, 1) << start << " " << red;
    }
  }
  // Red from column 10 onwards, then green from column 4: green stops at column 10.
  DecodedPage p = decode(at(10, 1) + c1(0x81) + at(4, 1) + c1(0x82) + "abc");
  EXPECT_EQ(p.cell(4, 1).fg, 2);
  EXPECT_EQ(p.cell(9, 1).fg, 2);
  EXPECT_EQ(p.cell(10, 1).fg, 1);
  EXPECT_EQ(p.cell(39, 1).fg, 1);
  EXPECT_EQ(p.cell(5, 1).code, 'a');  // the attribute took a position
}

TEST(SerialAttributes, MosaicColourHoldsTheByteAtTheCursorForTheAttributePositions) {
  // 0x7F at the cursor; red mosaics hold it and write it into the attribute position.
  DecodedPage p = decode(at(0, 1) + "\x7f" + APB + c1(0x91) + "!" + c1(0x9F) + "A");
  EXPECT_EQ(p.cell(0, 1).glyph, 511);  // the held byte from the serial mosaic set
  EXPECT_EQ(p.cell(0, 1).fg, 1);
  EXPECT_EQ(p.cell(1, 1).glyph, 417);  // mosaics until the release
  EXPECT_EQ(p.cell(2, 1).glyph, 511);  // release: the held byte once more
  EXPECT_EQ(p.cell(3, 1).glyph, 'A');
  EXPECT_EQ(p.cell(3, 1).char_set, kSetPrimary);
  EXPECT_EQ(p.cell(3, 1).fg, 1);
}

TEST(SerialAttributes, BackgroundsAndBooleanAttributes) {
  DecodedPage p = decode(at(0, 2) + c1(0x83) + c1(0x9D) + c1(0x98) + c1(0x9A) + "x" + c1(0x9C));
  EXPECT_EQ(p.cell(1, 2).bg, 3);  // new background: the foreground at the cursor
  EXPECT_EQ(p.cell(3, 2).flags & (kFlagConcealed | kFlagLining), kFlagConcealed | kFlagLining);
  EXPECT_EQ(p.cell(5, 2).bg, 0);  // black background from the cursor on
  EXPECT_EQ(p.cell(4, 2).bg, 3);
}

TEST(ParallelAttributes, OnlyTheTemplateChangesUntilACharacterIsWritten) {
  DecodedPage p = decode(ESC + "\"A" + at(0, 3) + c1(0x81) + c1(0x94) + c1(0x9D) + c1(0x88));
  EXPECT_EQ(p.d().st.column, 0);
  EXPECT_EQ(p.cell(0, 3).fg, 7);
  p.feed("Z");
  const PageCell& z = p.cell(0, 3);
  EXPECT_EQ(z.fg, 1);
  EXPECT_EQ(z.bg, 4);
  EXPECT_EQ(z.flags & kFlagInverted, kFlagInverted);
  EXPECT_EQ(z.flash, kFlashNormal);
  p.feed(c1(0x9E) + c1(0x9C) + "Y");
  EXPECT_EQ(p.cell(1, 3).bg, 8);
  EXPECT_EQ(p.cell(1, 3).flags & kFlagInverted, 0);
}

TEST(ParallelAttributes, IncrementingFlashPhasesStepFromCellToCell) {
  DecodedPage p = decode(ESC + "\"A" + c1(0x88) + CSI + "5A" + "abcd");
  const uint8_t phases[] = {kFlashPhase1, kFlashPhase2, kFlashPhase3, kFlashPhase1};
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(p.cell(x, 0).flash, kFlashNormal | kFlashIncrement | phases[x]) << x;
  DecodedPage down = decode(ESC + "\"A" + c1(0x88) + CSI + "6A" + "abc");
  EXPECT_EQ(down.cell(1, 0).flash & 0x38, kFlashPhase3);
  EXPECT_EQ(down.cell(2, 0).flash & 0x38, kFlashPhase2);
}

TEST(ClearToEndOfLine, LeavesProtectedCellsAndTakesTheColoursOfTheCursorCell) {
  DecodedPage p = decode(at(0, 4) + "abcdefgh" + CSI + "1P" + at(3, 4) + CSI + "1Q" + at(5, 4) +
                         "X" + CSI + "1P");
  // Row 4 is protected again after X was written: CAN must leave it.
  p.feed(at(2, 4) + CAN);
  EXPECT_EQ(row_text(p.d(), 4), "abcdeXgh");
  p.feed(at(0, 4) + CSI + "1Q" + at(0, 4) + c1(0x84) + c1(0x9D) + at(2, 4) + CAN);
  EXPECT_EQ(row_text(p.d(), 4), "ab");
  EXPECT_EQ(p.cell(2, 4).bg, 4);
  EXPECT_EQ(p.cell(30, 4).bg, 4);
  EXPECT_EQ(p.cell(30, 4).fg, 4);
}

TEST(ClearScreen, ResetsCellsCursorAndAttributes) {
  DecodedPage p = decode(at(3, 3) + c1(0x81) + "abc" + CS);
  EXPECT_EQ(row_text(p.d(), 3), "");
  EXPECT_EQ(p.d().st.column, 0);
  EXPECT_EQ(p.d().st.row, 0);
  for (int x = 0; x < 40; ++x) EXPECT_TRUE(cells_equal(p.cell(x, 3), kDefaultCell));
  // Whatever way a cell was written (a text run, a character by the general steps in
  // parallel mode or behind a single shift, a repeat, a size), up to the last column.
  const std::string ways[] = {
      "x", ESC + "\"A" + "x", SS3 + "A", "x" + RPT + b(0x41), c1(0x8D) + "x", c1(0x81)};
  for (const std::string& way : ways) {
    DecodedPage q = decode(at(38, 5) + way + at(39, 6) + way + CS);
    for (int y = 5; y <= 7; ++y)
      for (int x = 0; x < 40; ++x) EXPECT_TRUE(cells_equal(q.cell(x, y), kDefaultCell)) << x;
  }
}

TEST(Scrolling, TheAreaMovesAndItsNewRowIsCleared) {
  std::string rows;
  for (int y = 0; y < 6; ++y) rows += at(0, y) + std::string(1, 'a' + y);
  DecodedPage p = decode(rows + CSI + "2;5U" + at(0, 4) + APD);  // area rows 1-4
  EXPECT_EQ(row_text(p.d(), 0), "a");
  EXPECT_EQ(row_text(p.d(), 1), "c");
  EXPECT_EQ(row_text(p.d(), 3), "e");
  EXPECT_EQ(row_text(p.d(), 4), "");
  EXPECT_EQ(row_text(p.d(), 5), "f");
  p.feed(at(0, 1) + APU);  // and back down at the top
  EXPECT_EQ(row_text(p.d(), 1), "");
  EXPECT_EQ(row_text(p.d(), 2), "c");
  EXPECT_EQ(row_text(p.d(), 4), "e");
}

TEST(Scrolling, ProtectedCellsMoveWithTheirRowAndSurviveTheClearing) {
  DecodedPage p = decode(at(0, 1) + "top" + CSI + "1P" + CSI + "2;3U" + at(0, 2) + APD);
  // Row 1 (protected) left the top of the area and became its bottom row: CAN spared it.
  EXPECT_EQ(row_text(p.d(), 2), "top");
  EXPECT_EQ(row_text(p.d(), 1), "");
}

TEST(Scrolling, ImplicitScrollingOffMovesTheCursorInstead) {
  DecodedPage p = decode(at(0, 0) + "x" + CSI + "1;3U" + CSI + "3`" + at(0, 2) + APD);
  EXPECT_EQ(p.d().st.row, 3);
  EXPECT_EQ(row_text(p.d(), 0), "x");
  p.feed(CSI + "0`");  // an explicit scroll still works
  EXPECT_EQ(row_text(p.d(), 0), "");
}

TEST(Scrolling, ARowThatWasCoveredByADoubleHeightLeavingIsDrawnAgain) {
  DecodedPage p = decode(CSI + "2;5U" + at(0, 1) + c1(0x8D) + "H" + at(3, 2) + "x");
  ASSERT_EQ(p.cell(1, 1).shown_size, kSizeDoubleHeight);
  p.renderer->clear();
  p.feed(at(0, 4) + APD);
  EXPECT_TRUE(p.renderer->drew(1, 1)) << "the lower half of H moved up with its pixel row";
}

TEST(Cursor, ConTwiceDrawsOnceAndCofRedrawsTheCoveringCharacter) {
  DecodedPage p = decode(ESC + "\"A" + at(4, 6) + c1(0x8E) + "W" + at(5, 6));
  p.renderer->clear();
  p.feed(CON + CON);
  ASSERT_EQ(p.renderer->cells.size(), 1u);
  EXPECT_EQ(p.renderer->cells[0].glyph, kSubstituteGlyph);  // covered position
  EXPECT_EQ(p.renderer->cells[0].column, 5);
  p.feed(COF);
  ASSERT_EQ(p.renderer->cells.size(), 2u);
  EXPECT_EQ(p.renderer->cells[1].column, 4);
  EXPECT_EQ(p.renderer->cells[1].glyph, 'W');
  p.feed(at(0, 0) + CON);
  EXPECT_EQ(p.renderer->cells.back().glyph, 383);
  EXPECT_EQ(p.renderer->cells.back().fg, 7);
  EXPECT_EQ(p.renderer->cells.back().bg, 0);
}

TEST(Cursor, BlinkTickTogglesAnEnabledCursor) {
  DecodedPage p = decode(at(2, 2) + CON);
  blink_tick(p.d());
  EXPECT_FALSE(p.d().cursor.drawn);
  blink_tick(p.d());
  EXPECT_TRUE(p.d().cursor.drawn);
  p.feed(COF);
  blink_tick(p.d());
  EXPECT_FALSE(p.d().cursor.drawn);
}

TEST(Flushing, OptimisingCollectsUntilSubWhileOtherwiseEveryCharacterFlushes) {
  DecodedPage p = new_page();
  p.feed("abc");
  EXPECT_EQ(p.renderer->flushes, 0);
  p.feed(SUB + SUB);
  EXPECT_EQ(p.renderer->flushes, 2);
  EXPECT_EQ(p.d().sub_count, 2);
  p.d().options.optimize = 0;
  p.renderer->clear();
  p.feed("de");
  EXPECT_EQ(p.renderer->flushes, 2);
}

TEST(Flushing, TheLastPositionOfThePageFlushes) {
  DecodedPage p = new_page();
  p.feed(at(39, 23) + "z");
  EXPECT_EQ(p.renderer->flushes, 1);
}

}  // namespace
