// Unit-separator sequences: cursor addressing, format, resets and the service break,
// the identification request, colour definitions and DRCS transfers.
#include <gtest/gtest.h>

#include "decoder/page_ops.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"

using namespace zeti;
using namespace zeti_test;
using namespace zeti_test::cept;

namespace {

// The closing US matters twice: it puts the new format into effect and it already opens the next
// unit, so an address such as "XA" can follow directly.
const std::string kFormatB = US + "-B" + US, kFormatC = US + "-C" + US;

TEST(Addressing, RowAndColumnAreLimitedToTheFormat) {
  struct Case {
    std::string stream;
    int column, row;
  };
  // The row byte comes first and 0x41 counts as 0, so "X" is row 23, cut to 19 in the 20-row
  // format, and "z" is column 57, cut to 39. In the fourth case the space is taken as the column
  // byte and not printed; it is the "q" that moves the cursor from column 0 to 1.
  const Case cases[] = {
      {US + "AA", 0, 0},
      {kFormatB + "XA", 0, 19},            // row beyond a 20-row format
      {US + "Bz", 39, 1},                  // column beyond 40
      {US + "B" + b(0x20) + "q", 1, 1},    // a bad column byte: column 0, byte used
      {US + "(ABP", 39, 0},                // extended position in 40 columns
      {kFormatC + "(ABP", 79, 0},          // ... and in 80
      {US + "(" + b(0x7F) + "AE", 4, 23},  // a row beyond the format
      {US + "(B" + b(0x20) + "E", 4, 1},   // a bad high byte: column 0, then + 4
      {US + "(BA" + b(0x20), 0, 1},
  };
  for (const Case& c : cases) {
    DecodedPage p = decode(c.stream);
    EXPECT_EQ(p.d().st.column, c.column) << testing::PrintToString(c.stream);
    EXPECT_EQ(p.d().st.row, c.row) << testing::PrintToString(c.stream);
  }
}

TEST(Addressing, ResetsTheSerialAttributes) {
  DecodedPage p = decode(c1(0x91) + US + "AA" + "x");
  EXPECT_EQ(p.cell(0, 0).char_set, kSetPrimary);
  EXPECT_FALSE(p.d().st.serial_mosaic);
}

// A repeated format must cause no renderer event, or a page that states its format again would be
// redrawn for nothing. The "q" after D turns wrapping off, so the last step can show that a format
// unit without any bytes turns it back on.
TEST(Format, AppliedAtTheNextUnitSeparatorOnlyWhenItChanged) {
  DecodedPage p = decode(US + "-C" + US);
  EXPECT_EQ(p.d().page.format.last_column, 79);
  EXPECT_EQ(p.renderer->events.back(), "format");
  p.renderer->clear();
  p.feed(US + "-C" + US);
  EXPECT_TRUE(p.renderer->events.empty());
  p.feed(US + "-Dq" + US);
  EXPECT_EQ(p.d().page.format, screen_format(ScreenFormatName::D));
  EXPECT_FALSE(p.d().st.wrap);
  p.feed(US + "-" + US);  // entering with wrap off: back to 40 x 24 with wrap
  EXPECT_EQ(p.d().page.format, screen_format(ScreenFormatName::A));
  EXPECT_TRUE(p.d().st.wrap);
}

// The stream first moves the fields away from their reset values (format, G1, screen background,
// text), so each check shows the reset at work. Colour 16 is the exception: it was set to white
// and must still be white.
TEST(Reset, WithClearingEmptiesThePageAndKeepsTheColours) {
  DecodedPage p = decode(US + "&" + "1" + "6" + "\x7f\x7f" + kFormatB + "text" + ESC + ")c" + ESC +
                         "# Q" + US + "/B");
  EXPECT_EQ(row_text(p.d(), 0), "");
  EXPECT_EQ(p.d().page.format.last_row, 23);
  EXPECT_EQ(p.d().page.format.last_column, 39);
  EXPECT_TRUE(p.d().st.parallel);
  EXPECT_EQ(p.d().st.g[1], kSetMosaic);
  EXPECT_EQ(p.d().page.screen_background.index, 8);
  EXPECT_EQ(p.d().st.scroll_top, 99);
  EXPECT_EQ(p.d().page.colours[16], (Rgb{255, 255, 255}));
}

// Parallel attributes and another G1 set are chosen first, because these two go back to serial and
// mosaic while text and scroll area stay. The area's rows count from 1 in the sequence, so its
// bottom 5 is index 4.
TEST(Reset, WithoutClearingKeepsThePage) {
  DecodedPage p = decode(CSI + "2;5U" + "text" + ESC + ")@" + ESC + "\"A" + US + "/C");
  EXPECT_EQ(row_text(p.d(), 0), "text");
  EXPECT_FALSE(p.d().st.parallel);
  EXPECT_EQ(p.d().st.g[1], kSetMosaic);
  EXPECT_EQ(p.d().st.scroll_bottom, 4);
}

// Parallel mode is chosen first so that the colour takes no cell and the position to return to is
// exactly column 7, row 4. The "W" names row 22 (0x57 - 0x41). The message must appear in white
// from the primary set, although green and the mosaic set were active before it.
TEST(Reset, ServiceBreakWritesOnARowAndReturnsToTheStateBefore) {
  DecodedPage p = decode(ESC + "\"A" + ESC + "(c" + at(7, 4) + c1(0x82) + US + "/@W" + "Hinweis");
  EXPECT_EQ(row_text(p.d(), 22), "Hinweis");
  EXPECT_EQ(p.cell(0, 22).fg, 7);
  EXPECT_EQ(p.cell(0, 22).char_set, kSetPrimary);
  p.feed(US + "/O" + "x");
  EXPECT_EQ(p.cell(7, 4).code, 'x');
  EXPECT_EQ(p.cell(7, 4).fg, 2);
  EXPECT_EQ(p.cell(7, 4).char_set, kSetMosaic);
  EXPECT_EQ(decode(US + "/@" + b(0x30)).d().st.row, 23) << "a row byte below 0x41: last row";
}

TEST(Identification, UnitSetsTheRequestFlag) {
  EXPECT_TRUE(decode(US + " @").d().identification_requested);
  EXPECT_FALSE(decode(US + " A").d().identification_requested);
}

TEST(ColourDefinition, TwoBytesAColourFromTheStartEntry) {
  DecodedPage p = decode(US + "&16" + "\x7f\x7f" + "\x40\x41" + US);
  EXPECT_EQ(p.d().page.colours[16], (Rgb{255, 255, 255}));
  EXPECT_EQ(p.d().page.colours[17], (Rgb{0, 0, 17}));
  EXPECT_EQ(p.d().page.palette[16], (Rgb{255, 255, 255}));
  // Bits 5/2 red, 4/1 green, 3/0 blue; first byte high, second low.
  DecodedPage red = decode(US + "&20" + b(0x60) + b(0x44) + US);
  // 0x60 has bit 5 set, worth 8 in the high byte; 0x44 has bit 2 set, worth 1 in the low byte. Red
  // is 9, and a 4-bit value times 17 gives the 8-bit one: 153, or 0x99.
  EXPECT_EQ(red.d().page.colours[20], (Rgb{0x99, 0x00, 0x00}));  // red 1001, green 0
}

TEST(ColourDefinition, RedrawsExactlyTheCellsUsingTheEntry) {
  DecodedPage p = new_page();
  // Bit n of the mask stands for colour entry n. Setting it by hand makes this the one cell that
  // uses entry 20, so the event list must hold its redraw and nothing else.
  p.d().page.cell(3, 3).colour_mask = 1u << 20;
  p.feed(US + "&20" + b(0x7F) + b(0x40) + US);
  EXPECT_EQ(p.renderer->events, std::vector<std::string>{"dirty 3,3 1x1"});
}

TEST(ColourDefinition, BadStartsAndTheReset) {
  DecodedPage ignored = decode(US + "& " + "xyz" + US + "AB" + "k");
  EXPECT_EQ(ignored.cell(0, 0).code, ' ') << "US 0x26 0x20 swallows up to the next US";
  EXPECT_EQ(ignored.cell(1, 0).code, 'k');
  DecodedPage low = decode(US + "&8" + "\x7f\x7f" + US);
  EXPECT_EQ(low.d().page.colours[8], (Rgb{0, 0, 0})) << "entries below 16 are fixed";
  // The colour table and the DRCS colours are both addressed before the reset, since US 0x26 0x21
  // has to restore the two together.
  DecodedPage reset = decode(US + "&16" + "\x7f\x7f" + US + "&2" + "\x45" + US + "&!");
  EXPECT_EQ(reset.d().page.colours[16], (Rgb{0, 0, 0}));
  EXPECT_EQ(reset.d().page.drcs_colours, kDrcsColourMapReset);
}

TEST(ColourDefinition, DrcsColourAssignmentRerendersFourColourCells) {
  DecodedPage p = new_page();
  p.d().page.cell(2, 2).flags |= kFlagDrcs4;
  // A lone digit followed by bytes from 0x40 on assigns DRCS colours, whereas two digits as in
  // "&20" name a colour entry. Entries 1 and 2 become 5 and 6; entry 3 keeps its 3 until the third
  // byte, and only then are the cells drawn, once for the whole assignment.
  p.feed(US + "&1" + "\x45\x46");
  EXPECT_EQ(p.d().page.drcs_colours, (DrcsColourMap{0, 5, 6, 3}));
  EXPECT_FALSE(p.renderer->drew(2, 2)) << "one entry still to go";
  p.feed("\x47");
  EXPECT_TRUE(p.renderer->drew(2, 2));
  EXPECT_EQ(p.renderer->cells.size(), 1u);
}

// A DRCS header for set 0: format byte, colour depth byte.
std::string drcs_header(char format, char depth) {
  // The depth byte is 'A' for two colours, 'B' for four and 'D' for sixteen. The patterns need a
  // unit of their own after this, US 0x23 and the first character code.
  return US + "# (" + " @" + format + depth;
}

const DrcsSlot& slot(DecodedPage& p, int code) {
  // Slot 0 belongs to code 0x20, so 0x21 is slot 1. The result refers into the page's decoder,
  // which must outlive it.
  return p.d().drcs_memory[code - 0x20];
}

int pixel(const DrcsSlot& s, int row, int column) {
  // A pattern row is 6 bytes of two pixels, the left one in the high half. Row 3, column 7 is the
  // low half of byte 3 * 6 + 3 = 21.
  const uint8_t byte = s.pattern[row * 6 + column / 2];
  return column % 2 == 0 ? byte >> 4 : byte & 15;
}

// At twelve pixels wide a row takes two data bytes of six pixels each. The bytes 0x2D and 0x2C
// stand for a whole full or empty row.
TEST(Drcs, TwelveByTwelveTwoColoursRowByRow) {
  // Row 0: pixels 1-6 left half on; row 1 full; then repeat that row up to the end.
  DecodedPage p = decode(drcs_header('F', 'A') + US + "#!" + "\x7f\x40" + "-" + "." + US);
  const DrcsSlot& s = slot(p, 0x21);
  EXPECT_EQ(s.rows, 12);
  EXPECT_EQ(s.width, 12);
  EXPECT_EQ(s.colours, 2);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(pixel(s, 0, x), x < 6 ? 1 : 0) << x;
  // 0x2E repeats the last row, the full one.
  for (int y = 1; y < 12; ++y) EXPECT_EQ(pixel(s, y, 11), 1) << y;
  // After an empty row a repeat repeats the empty row.
  DecodedPage empty = decode(drcs_header('F', 'A') + US + "#!" + "\x7f\x40" + "," + "." + US);
  const DrcsSlot& e = slot(empty, 0x21);
  for (int y = 1; y < 12; ++y) EXPECT_EQ(pixel(e, y, 0), 0) << y;
}

// Row r of the character fills pattern rows 1 + 2r and 2 + 2r, and bit 5 - c fills columns 2c and
// 2c + 1. So 0x41 in row 3 lights columns 10 and 11 of pattern rows 7 and 8, while pattern rows 0
// and 11 stay empty.
TEST(Drcs, SixByFiveIsDoubledIntoTenPatternRowsFromRowOne) {
  DecodedPage p =
      decode(drcs_header('L', 'A') + US + "#!" + "\x60" + "\x50" + "," + "\x41" + "-" + US);
  const DrcsSlot& s = slot(p, 0x21);
  EXPECT_EQ(s.rows, 5);
  EXPECT_EQ(pixel(s, 0, 0), 0);
  EXPECT_EQ(pixel(s, 1, 0) + pixel(s, 1, 1) + pixel(s, 2, 1), 3);  // bit 5 doubled both ways
  EXPECT_EQ(pixel(s, 3, 2), 1);                                    // bit 4 of 0x50 -> pixels 2, 3
  EXPECT_EQ(pixel(s, 5, 2), 0);
  EXPECT_EQ(pixel(s, 7, 11) + pixel(s, 8, 10), 2);
  EXPECT_EQ(pixel(s, 10, 5), 1);
  EXPECT_EQ(pixel(s, 11, 5), 0);
}

TEST(Drcs, ExtraRowsAreIgnoredAndTheNextCharacterFollowsWithoutHeader) {
  // 6 x 10: ten full rows complete 0x21; the rows after it belong to 0x22.
  DecodedPage p = decode(drcs_header('K', 'A') + US + "#!" + "/" + "\x7f" + US);
  EXPECT_EQ(pixel(slot(p, 0x21), 10, 0), 1);
  EXPECT_EQ(pixel(slot(p, 0x21), 0, 0), 0) << "offset 1: pattern row 0 stays empty";
  // A character is built in the transfer state and reaches its slot only when its last row is in.
  // The US after a single row therefore leaves 0x22 undefined.
  EXPECT_EQ(p.d().drcs.index, 2);
  EXPECT_EQ(p.d().drcs.row_index, 1);
  EXPECT_EQ(p.d().drcs.pattern[6], 0x11) << "pattern row 1 of the next character";
  EXPECT_EQ(slot(p, 0x22).colours, 0) << "not complete yet";
}

TEST(Drcs, FourColoursAtTwelveWideTakeTwoCodesPerCharacter) {
  // Plane 0 full, plane 1 empty: class 1 everywhere.
  const std::string character = std::string("0") + "/" + "1" + " ";
  DecodedPage p =
      decode(drcs_header('F', 'B') + US + "#!" + character + character + character + US);
  for (int code : {0x21, 0x23, 0x25}) {
    EXPECT_EQ(slot(p, code).colours, 4) << code;
    EXPECT_EQ(pixel(slot(p, code), 5, 5), 1) << code;
  }
  EXPECT_EQ(slot(p, 0x22).colours, 0);
  // Three characters of two codes each, counted from index 1: 1 + 3 * 2 = 7.
  EXPECT_EQ(p.d().drcs.index, 7);
}

TEST(Drcs, SixteenColoursFillFourPlanes) {
  // 6 x 6 sixteen colours step 1: planes 0 and 3 full, 1 and 2 empty -> class 9.
  DecodedPage p = decode(drcs_header('O', 'D') + US + "#!" + "0/" + "1 " + "2 " + "3/" + US);
  const DrcsSlot& s = slot(p, 0x21);
  EXPECT_EQ(s.colours, 16);
  // Plane k adds 2 to the power k to the colour class, so planes 0 and 3 give 1 + 8 = 9.
  EXPECT_EQ(pixel(s, 0, 0), 9);
  EXPECT_EQ(pixel(s, 11, 11), 9);
}

TEST(Drcs, ADefinedCharacterRedrawsTheCellsShowingIt) {
  // The "a" comes from the DRCS set too, but from another code. It shows that only the cells with
  // the defined character are redrawn, not every cell of the set.
  DecodedPage p = decode(ESC + "( @" + "!!" + "a");
  p.renderer->clear();
  p.feed(drcs_header('F', 'A') + US + "#!" + "/" + US);
  EXPECT_EQ(p.renderer->draw_count(0, 0), 1);
  EXPECT_EQ(p.renderer->draw_count(1, 0), 1);
  EXPECT_FALSE(p.renderer->drew(2, 0));
  // The 94 glyphs from 641 on are those of the codes 0x21 to 0x7E.
  EXPECT_EQ(p.renderer->events.front(), "discard 641+94") << "the header cleared the set";
  EXPECT_EQ(p.cell(0, 0).glyph, 641);
}

TEST(Drcs, HeaderErrorsLeaveTheMemoryAlone) {
  DecodedPage p = decode(drcs_header('F', 'A') + US + "#!" + "/" + US + "# (" + "X" + "y");
  EXPECT_EQ(slot(p, 0x21).colours, 2) << "a broken clear does not clear";
  EXPECT_EQ(p.cell(0, 0).code, ' ') << "and swallows up to the next US";
}

// Without a handler, units 0x3E and 0x29 swallow their bytes up to the next US. Unit 0x21 does
// not: the bytes after it are read as an address.
TEST(UnitHandlers, MissingFeaturesAreSkippedAsWithoutThem) {
  EXPECT_EQ(decode(US + ">" + "abc").cell(0, 0).code, ' ');
  EXPECT_EQ(decode(US + ")" + "abc").cell(0, 0).code, ' ');
  DecodedPage zrip = decode(US + "!" + "AA" + "x");  // 0x21 ignored: then row 0, column 0
  EXPECT_EQ(zrip.cell(0, 0).code, 'x');
}

TEST(UnitHandlers, AHandlerTakesOverTheDecoderState) {
  DecodedPage p = new_page();
  int begun = 0;
  // The handler has to set the next state itself. Here it waits for the next US, so "ab" is not
  // shown and the address after it works as usual. The context pointer is handed back on the call,
  // so the counter must live as long as the page is fed.
  p.d().units[kUnitTelesoftware] = {[](Decoder& d, void* context) {
                                      ++*static_cast<int*>(context);
                                      d.state = state_us_wait;
                                    },
                                    &begun};
  p.feed(US + ">" + "ab" + US + "AAx");
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(p.cell(0, 0).code, 'x');
}

TEST(BlockHook, UsRestoresForwardingAfterDiscarding) {
  DecodedPage p = new_page();
  p.d().block_hook = block_hook_discard;
  p.feed("a" + US + "AB");
  EXPECT_EQ(p.d().block_hook, &block_hook_forward);
}

}  // namespace

namespace {

TEST(Drcs, EveryFormatPlacesItsFirstRow) {
  struct Case {
    char format;
    int rows, width, first_pattern_row, pattern_rows_of_first_row;
  };
  // Formats with five or six rows are doubled in height, so their first row covers two pattern
  // rows. Those with ten pattern rows in the end (G, K and L) start at row 1, which leaves one
  // empty row above and one below.
  const Case cases[] = {{'F', 12, 12, 0, 1}, {'G', 10, 12, 1, 1}, {'J', 12, 6, 0, 1},
                        {'K', 10, 6, 1, 1},  {'L', 5, 6, 1, 2},   {'O', 6, 6, 0, 2}};
  for (const Case& c : cases) {
    // One full row, then empty rows to the end.
    DecodedPage p = decode(drcs_header(c.format, 'A') + US + "#!" + "- " + US);
    const DrcsSlot& s = slot(p, 0x21);
    EXPECT_EQ(s.rows, c.rows) << c.format;
    EXPECT_EQ(s.width, c.width) << c.format;
    for (int y = 0; y < 12; ++y) {
      const bool lit =
          y >= c.first_pattern_row && y < c.first_pattern_row + c.pattern_rows_of_first_row;
      // Column 11 is the last of the pattern, so a lit pixel there also shows that the six-pixel
      // formats are doubled to the full width.
      EXPECT_EQ(pixel(s, y, 11), lit ? 1 : 0) << c.format << " row " << y;
    }
  }
}

}  // namespace
