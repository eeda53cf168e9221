// The size rules of commit_cell against the neighbours, and when a cell is drawn.
#include <gtest/gtest.h>

#include "decoder/page_ops.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"

using namespace zeti;
using namespace zeti_test;
using namespace zeti_test::cept;

namespace {

const std::string kDoubleHeight = c1(0x8D), kDoubleWidth = c1(0x8E), kDoubleSize = c1(0x8F);

TEST(CommitCell, DoubleHeightFallsBackToNormalWhereTheRowBelowIsNotFree) {
  struct Case {
    const char* what;
    std::string stream;
    int column, row;
  };
  const Case cases[] = {
      {"last row of the format", at(5, 23) + kDoubleHeight + "A", 6, 23},
      {"bottom row of the scroll area", CSI + "3;8U" + at(5, 7) + kDoubleHeight + "A", 6, 7},
      {"row above the scroll area", CSI + "3;8U" + at(5, 1) + kDoubleHeight + "A", 6, 1},
      {"above a protected cell", at(0, 11) + CSI + "1P" + at(5, 10) + kDoubleHeight + "A", 6, 10},
      {"protected itself", at(0, 10) + CSI + "1P" + at(5, 10) + kDoubleHeight + "A", 6, 10},
  };
  for (const Case& c : cases) {
    DecodedPage p = decode(c.stream);
    EXPECT_EQ(p.cell(c.column, c.row).size, kSizeDoubleHeight) << c.what;
    EXPECT_EQ(p.cell(c.column, c.row).shown_size, kSizeNormal) << c.what;
  }
  DecodedPage free_below = decode(at(5, 10) + kDoubleHeight + "A");
  EXPECT_EQ(free_below.cell(6, 10).shown_size, kSizeDoubleHeight);
}

TEST(CommitCell, DoubleWidthInTheLastColumnIsShownAtNormalWidth) {
  DecodedPage p =
      decode(ESC + "\"A" + at(38, 3) + kDoubleWidth + "A" + at(39, 4) + kDoubleWidth + "B");
  EXPECT_EQ(p.cell(38, 3).shown_size, kSizeDoubleWidth);
  EXPECT_EQ(p.cell(39, 4).size, kSizeDoubleWidth);
  EXPECT_EQ(p.cell(39, 4).shown_size, kSizeNormal);
}

TEST(CommitCell, DoubleSizeCoversThreeNeighboursThatAreNeverDrawn) {
  // Parallel mode: the template carries the size, and a double height is written
  // into the row above the cursor.
  DecodedPage p = decode(ESC + "\"A" + at(3, 6) + kDoubleSize + "Q");
  EXPECT_EQ(p.cell(3, 5).code, 'Q');
  EXPECT_EQ(p.cell(3, 5).shown_size, kSizeDouble);
  for (auto [x, y] : {std::pair{4, 5}, {3, 6}, {4, 6}}) {
    EXPECT_EQ(p.cell(x, y).shown_size, 0) << x << "," << y;
    EXPECT_TRUE(cell_covered(p.d(), x, y)) << x << "," << y;
    EXPECT_FALSE(p.renderer->drew(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(p.renderer->drew(3, 5));
}

TEST(CommitCell, RemovingDoubleWidthRedrawsTheRightNeighbourAtItsOwnSize) {
  DecodedPage p = new_page();
  p.feed(ESC + "\"A" + at(10, 2) + "AB");  // normal A at 10, B at 11
  PageCell& a = p.d().page.cell(10, 2);
  a.size = a.shown_size = kSizeDoubleWidth;
  commit_cell(p.d(), 10, 2, true);
  EXPECT_TRUE(cell_covered(p.d(), 11, 2));
  p.renderer->clear();
  a.size = a.shown_size = kSizeNormal;
  commit_cell(p.d(), 10, 2, true);
  EXPECT_TRUE(p.renderer->drew(10, 2));
  ASSERT_EQ(p.renderer->draw_count(11, 2), 1);
  for (const RenderedCell& c : p.renderer->cells)
    if (c.column == 11) {
      EXPECT_EQ(c.glyph, 'B');
    }
  EXPECT_EQ(p.cell(11, 2).shown_size, kSizeNormal);
}

TEST(CommitCell, RemovingDoubleSizeFreesTheLowerRightQuarterToo) {
  DecodedPage p = new_page();
  p.feed(at(20, 9) + "cd");  // the row below, drawn normally
  PageCell& q = p.d().page.cell(20, 8);
  q.code = 'Q';
  q.size = q.shown_size = kSizeDouble;
  commit_cell(p.d(), 20, 8, true);
  ASSERT_TRUE(cell_covered(p.d(), 21, 9));
  p.renderer->clear();
  q.size = q.shown_size = kSizeDoubleHeight;  // only the double width goes
  commit_cell(p.d(), 20, 8, true);
  EXPECT_TRUE(p.renderer->drew(21, 8));
  EXPECT_TRUE(p.renderer->drew(21, 9)) << "the quarter below right shows its own cell again";
  EXPECT_FALSE(p.renderer->drew(20, 9)) << "still under the double height";
}

// Text waits to be drawn; a serial double size over it then takes the full rules: the
// double height above the double-width cell below-left takes that cell's width away.
TEST(CommitCell, ASizeOverWaitingTextSettlesTheNeighbours) {
  DecodedPage p =
      decode(at(34, 1) + kDoubleWidth + at(0, 0) + std::string(38, 'x') + at(35, 0) + kDoubleSize);
  EXPECT_EQ(p.cell(35, 0).shown_size, kSizeDouble);
  EXPECT_EQ(p.cell(34, 1).size, kSizeDoubleWidth);
  EXPECT_EQ(p.cell(34, 1).shown_size, kSizeNormal);
}

// Serial attributes and text that follow one another in a row with sizes are committed
// together, each changed cell once: a double height taken back before it was drawn
// never paints the row below, which is then not drawn again either.
TEST(SizedBatch, ATitleRowCommitsEachCellOnce) {
  const std::string title =
      at(0, 0) + c1(0x83) + kDoubleHeight + "Titel" + c1(0x87) + c1(0x8C) + at(0, 5);
  DecodedPage p = decode(title);
  for (int x = 1; x <= 7; ++x) EXPECT_EQ(p.cell(x, 0).shown_size, kSizeDoubleHeight) << x;
  for (int x = 8; x < 40; ++x) {
    EXPECT_EQ(p.cell(x, 0).shown_size, kSizeNormal) << x;
    EXPECT_EQ(p.cell(x, 0).fg, 7) << x;
    EXPECT_LE(p.renderer->draw_count(x, 0), 2) << x;  // once yellow, before the size run
    EXPECT_FALSE(p.renderer->drew(x, 1)) << x;
  }
  // Committed as each byte makes them, the same cells are drawn again and again.
  DecodedPage at_once = new_page(false);
  at_once.feed(title);
  EXPECT_TRUE(at_once.renderer->drew(20, 1));
  EXPECT_EQ(at_once.renderer->draw_count(20, 0), 4);
}

// Whatever ends the batch, the page equals the one committed change by change (decode
// compares the two).
TEST(SizedBatch, EndsBeforeAnythingElseLooksAtTheRow) {
  const std::string title = at(30, 3) + kDoubleHeight + "Ab" + c1(0x82);
  const std::string cases[] = {
      at(0, 4) + "unten" + title + "cd",                         // the row below waits
      at(0, 5) + c1(0x8C) + "abc" + c1(0x81),                    // a normal-size run
      title + std::string(12, 'w'),                              // text wraps to the next row
      title + c1(0x8E) + APR + APD + "x",                        // the cursor leaves the row
      title + CS + "x",                                          // the page is cleared
      CSI + "2;4U" + CSI + "2;4V" + title + APD + APD + "s",     // the row scrolls away
      title + US + "&20" + b(0x7F) + b(0x40) + US + c1(0x81),    // a colour is defined
      title + c1(0x9E) + c1(0x96) + c1(0x8F) + "z",              // held mosaics fill the places
      at(39, 2) + kDoubleSize + at(38, 3) + kDoubleWidth + "q",  // a size at the row's end
      // Double sizes over two rows, where the order of the commits matters: the row
      // above the sizes commits each change at once.
      at(0, 1) + kDoubleSize + APU + kDoubleSize + kDoubleSize + kDoubleWidth + kDoubleSize,
      // A double height drawn before the row below was protected stays until a commit
      // settles the cell: the row commits each change at once.
      "\xF6\x8F\xBC\xED\xFF\xFF\xFF\x77\xBC\xBC\xBC\xBC\xBC\x7F\xF3\xB4" + kDoubleWidth +
          "\x39\x61\x37" + kDoubleSize + "\xEB" + CSI + "1P\xFF" + APU + c1(0x87) + c1(0x8C) +
          kDoubleSize,
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    DecodedPage p = decode(c);
    EXPECT_LT(p.d().page.batch_row, 0);
  }
}

TEST(CommitCell, AnUnchangedCellIsNotDrawnAgain) {
  DecodedPage p = decode(at(3, 3) + "Hallo");
  p.renderer->clear();
  for (int x = 0; x < 40; ++x) commit_cell(p.d(), x, 3, true);
  EXPECT_TRUE(p.renderer->cells.empty());
  p.feed(at(3, 3) + "Hallo");  // the same text again
  EXPECT_TRUE(p.renderer->cells.empty());
  p.feed(at(3, 3) + "J");
  EXPECT_EQ(p.renderer->cells.size(), 1u);
}

TEST(CommitCell, UndefinedDesignationsResolveLikeThePrimarySet) {
  for (int final = 0x41; final <= 0x47; ++final) {
    DecodedPage p = decode(ESC + "(" + b(final) + "A]");
    EXPECT_EQ(p.cell(0, 0).char_set, 9 + (final - 0x41));
    EXPECT_EQ(p.cell(0, 0).glyph, 'A');
    EXPECT_EQ(p.cell(1, 0).glyph, 365);  // ']' of the primary set
  }
}

TEST(CommitCell, AttributeDisplayOffShowsEverythingAtNormalSize) {
  DecodedPage p = new_page();
  p.d().options.attributes = 1;
  p.feed(at(5, 5) + kDoubleSize + "A");
  EXPECT_EQ(p.cell(6, 5).size, kSizeDouble);
  EXPECT_EQ(p.cell(6, 5).shown_size, 0);
  EXPECT_FALSE(cell_covered(p.d(), 7, 5));
}

TEST(RedrawByColours, BackgroundBitMarksThePageAndColourBitsTheCellsUsingThem) {
  DecodedPage p = new_page();
  p.d().page.cell(4, 4).colour_mask = 1u << 20;
  p.d().page.cell(9, 2).colour_mask = 1u << 3;
  redraw_by_colours(p.d(), kBackgroundChanged, true);
  EXPECT_EQ(p.renderer->events, std::vector<std::string>{"page"});
  p.renderer->clear();
  redraw_by_colours(p.d(), 1u << 20, false);
  EXPECT_EQ(p.renderer->events, (std::vector<std::string>{"dirty 4,4 1x1", "flush"}));
}

TEST(RedrawAll, DrawsEveryShownCellOnce) {
  DecodedPage p = decode(at(0, 0) + "abc");
  p.renderer->clear();
  redraw_all(p.d(), true);
  EXPECT_EQ(p.renderer->cells.size(), 40u * 24u);
  EXPECT_EQ(p.renderer->flushes, 0);
}

TEST(PageText, ReadWordFindsTheWordAroundAPositionAndReportsChanges) {
  DecodedPage p = decode(at(30, 0) + "xx L200 yy");
  EXPECT_TRUE(read_word(p.d(), 36, 0));
  EXPECT_STREQ(reinterpret_cast<const char*>(p.d().word.data()), "L200");
  EXPECT_FALSE(read_word(p.d(), 34, 0)) << "same word from its first letter";
  p.feed(at(35, 0) + "M");
  EXPECT_TRUE(read_word(p.d(), 36, 0));
  EXPECT_TRUE(read_word(p.d(), 37, 0)) << "a blank reads as the empty word";
  EXPECT_EQ(p.d().word[0], 0);
}

TEST(PageText, ReadTextGivesCodePage437) {
  DecodedPage p = decode(at(0, 1) + "Gr" + SS2 + "\xc8" + "u" + SS2 + "{e");  // "Grüße"
  EXPECT_EQ(read_text(p.d(), 0, 1, 5),
            "Gr\x81\xe1"
            "e");
}

}  // namespace
