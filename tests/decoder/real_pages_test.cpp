// Streams from real pages (tests/data/cept, see its README): the footer in the last cell,
// row backgrounds that scroll with their rows, backgrounds after the colour table
// changed, DRCS row repeats, serial double width, bad colour definitions, and the text
// runs against the decoder without shortcuts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "decoder/decoder_compare.h"
#include "decoder/page_ops.h"
#include "display/page_image.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"

using namespace zeti;
using namespace zeti_test;
using namespace zeti_test::cept;

namespace {

std::string repository_file(const std::string& path) {
  std::ifstream in(std::string(ZETI_SOURCE_DIR) + "/tests/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fixture(const std::string& name) {
  return repository_file("data/cept/" + name);
}

// A fuzz input without the byte that chose the fuzz target's options.
std::string fixture_for_fuzz(const std::string& name) {
  const std::string bytes = repository_file("fuzz_regressions/fuzz_decoder/" + name);
  return bytes.empty() ? bytes : bytes.substr(1);
}

// The colour a row's band shows (its background, through the display palette).
Rgb row_colour(const Decoder& d, int row) {
  return d.page.palette[kPaletteRowBackground + d.page.slot[row]];
}

TEST(RealPages, TheFooterInTheLastCellLeavesThePageInPlace) {
  DecodedPage p = decode(fixture("footer-last-cell.cept"));
  EXPECT_EQ(row_text(p.d(), 0), "TOP ROW");
  EXPECT_EQ(row_text(p.d(), 23), std::string(38, ' ') + "0a");
  EXPECT_EQ(p.d().st.scroll_top, kNoScrollArea);
  // The cursor wrapped to the top instead, and text past the last cell goes there.
  EXPECT_EQ(p.d().st.row, 0);
  EXPECT_EQ(p.d().st.column, 0);
  p.feed("12");
  EXPECT_EQ(row_text(p.d(), 0), "12P ROW");
  EXPECT_EQ(row_text(p.d(), 23), std::string(38, ' ') + "0a");
  // A VT100 host scrolls the whole screen.
  set_terminal_mode(p.d(), TerminalMode::Vt100);
  decoder_reset(p.d());
  EXPECT_EQ(p.d().st.scroll_top, 0);
  EXPECT_EQ(p.d().st.scroll_bottom, 23);
}

TEST(RealPages, DrcsRowRepeatsAfterAFullRowRepeatThatRow) {
  DecodedPage p = decode(fixture("drcs-repeat-full-row.cept"));
  const DrcsSlot& s = p.d().drcs_memory[1];
  ASSERT_EQ(s.rows, 10);
  // 12 x 10 starts at pattern row 1: the row of pixels 6 and 12, three full rows, empty.
  const uint8_t given[6] = {0, 0, 0x01, 0, 0, 0x01};
  for (int r = 0; r < 12; ++r) {
    for (int k = 0; k < 6; ++k) {
      const uint8_t want = r == 1 ? given[k] : r >= 2 && r <= 4 ? 0x11 : 0;
      EXPECT_EQ(s.pattern[r * 6 + k], want) << "row " << r << " byte " << k;
    }
  }
  EXPECT_EQ(p.cell(0, 0).char_set, kSetDrcs);
  EXPECT_EQ(p.cell(0, 0).glyph, kFirstDrcsGlyph + 1);
}

TEST(RealPages, AColourDefinitionOutOfRangeLeavesTheNextUnit) {
  DecodedPage p = decode(fixture("colour-number-out-of-range.cept"));
  EXPECT_EQ(p.cell(4, 4).code, 'X');
  EXPECT_EQ(p.d().page.colours, colour_table_reset_value());
}

TEST(RealPages, BackgroundsShowTheCurrentColourOfTheirIndex) {
  DecodedPage p = decode(fixture("background-after-redefinition.cept"));
  const Page& page = p.d().page;
  const Rgb navy{0, 0, 17}, blue{0, 0, 68};
  ASSERT_EQ(page.colours[17], navy);
  ASSERT_EQ(page.colours[18], blue);
  EXPECT_EQ(page.screen_background.index, 17);
  EXPECT_EQ(page.palette[kPaletteScreenBackground], navy);
  for (int row = 0; row < 24; ++row) {
    const bool own = row >= 1 && row <= 3;
    EXPECT_EQ(page.row_background[page.slot[row]].index, own ? 18 : 17) << row;
    EXPECT_EQ(row_colour(p.d(), row), own ? blue : navy) << row;
  }
}

// The colour the composed window image shows beside the page in each row: the row
// backgrounds through the slots (the recording renderer draws no pixels, so the page
// area shows them too).
std::vector<Rgb> band_colours(const Decoder& page) {
  Decoder d = page;
  d.page.cell_height = 10;
  DisplayGeometry g;
  g.client_width = 500;
  g.client_height = 240;
  g.left = 10;
  g.page_width = 480;
  g.page_height = 240;
  RgbImage image;
  compose_page_image(d, g, image);
  std::vector<Rgb> colours;
  for (int row = 0; row < 24; ++row) {
    const uint8_t* px = image.rgb.data() + (static_cast<size_t>(row) * 10 + 5) * image.width * 3;
    colours.push_back({px[0], px[1], px[2]});
  }
  return colours;
}

TEST(RealPages, RowBackgroundsScrollWithTheirRows) {
  // Rows 3 to 6 (indices 2 to 5) scroll; rows 2, 3 and 4 have their own backgrounds.
  DecodedPage p = decode(CSI + "3;6U" + at(0, 1) + "above" + at(0, 2) + ESC + "#!Q" + "red" +
                         at(0, 3) + ESC + "#!R" + "green" + at(0, 4) + ESC + "#!T" + "blue" +
                         at(0, 5) + "none" + at(0, 6) + "below");
  const Rgb red{0xF0, 0, 0}, green{0, 0xF0, 0}, blue{0, 0, 0xF0}, black{0, 0, 0};
  p.renderer->clear();
  p.feed(at(0, 5) + APD);  // scrolls up
  struct Row {
    int row;
    const char* text;
    Rgb colour;
  };
  // The row that left comes in at the bottom, cleared, with its background.
  for (const Row& r : {Row{1, "above", black}, Row{2, "green", green}, Row{3, "blue", blue},
                       Row{4, "none", black}, Row{5, "", red}, Row{6, "below", black}}) {
    EXPECT_EQ(row_text(p.d(), r.row), r.text) << r.row;
    EXPECT_EQ(band_colours(p.d())[r.row], r.colour) << r.row;
  }
  // The bands beside the page changed.
  for (int row = 2; row <= 5; ++row) {
    const std::string band = "band " + std::to_string(row);
    EXPECT_NE(std::find(p.renderer->events.begin(), p.renderer->events.end(), band),
              p.renderer->events.end())
        << band;
  }
  p.feed(CSI + "1`" + CSI + "1`");  // scrolls down twice
  for (const Row& r : {Row{1, "above", black}, Row{2, "", black}, Row{3, "", red},
                       Row{4, "green", green}, Row{5, "blue", blue}, Row{6, "below", black}}) {
    EXPECT_EQ(row_text(p.d(), r.row), r.text) << r.row;
    EXPECT_EQ(band_colours(p.d())[r.row], r.colour) << r.row;
  }
  // A background set now goes to the row where it is set.
  p.feed(at(0, 4) + ESC + "#!U");
  EXPECT_EQ(band_colours(p.d())[4], (Rgb{0xF0, 0, 0xF0}));
  EXPECT_EQ(band_colours(p.d())[5], blue);
}

TEST(RealPages, SerialDoubleWidthShowsItsText) {
  DecodedPage serial = decode(fixture("serial-double-width.cept"));
  DecodedPage parallel = decode(CS + ESC + "\"A" + c1(0x8E) + "AB");
  // The attribute's own cell is a double-width blank; the letters follow it.
  struct Case {
    DecodedPage& page;
    int a, b;
  };
  for (const Case& c : {Case{serial, 2, 4}, Case{parallel, 0, 2}}) {
    for (auto [column, code] : {std::pair{c.a, 'A'}, std::pair{c.b, 'B'}}) {
      EXPECT_EQ(c.page.cell(column, 0).code, code) << column;
      EXPECT_EQ(c.page.cell(column, 0).shown_size, kSizeDoubleWidth) << column;
      EXPECT_FALSE(cell_covered(c.page.d(), column, 0)) << column;
      EXPECT_TRUE(c.page.renderer->drew(column, 0)) << column;
    }
  }
  // A colour between the letters takes a double-width position too, in a text run as
  // without shortcuts (decode compares them).
  DecodedPage more = decode(fixture("serial-double-width.cept") + c1(0x83) + "CD");
  EXPECT_EQ(more.cell(8, 0).code, 'C');
  EXPECT_EQ(more.cell(8, 0).fg, 3);
  EXPECT_EQ(more.cell(10, 0).code, 'D');
}

// decode() compares the text runs and the batch with the decoder without shortcuts; the
// first byte of the fuzz inputs was the fuzz target's choice of options. In each a row
// keeps a double height at normal height from the bottom of the scroll area it scrolled
// out of, and a size run then meets it: committed cell by cell, the changing double
// widths reach that cell and show its double height; the batch must too.
TEST(RealPages, RowsWithSizesGiveOnePageOnEveryPath) {
  for (const char* name : {"sizes-fast-path-differs-1.cept", "sizes-fast-path-differs-2.cept"}) {
    SCOPED_TRACE(name);
    const std::string stream = fixture(name);
    decode(stream);
    decode(stream.substr(1));
  }
  const std::string area = CSI + "1;23U";
  struct Case {
    std::string stream;
    int column, row;  // the cell whose double height shows
  };
  const Case cases[] = {
      {area + at(0, 22) + c1(0x8E) + c1(0x87) + c1(0x8D) + std::string(18, '\x0a') + at(0, 4) +
           c1(0x8D),
       4, 4},
      {area + at(20, 22) + c1(0x8D) + APD + at(0, 21) + c1(0x8E) + "A" + c1(0x8E) + c1(0x8C), 20,
       21},
  };
  for (const Case& c : cases) {
    DecodedPage p = decode(c.stream);
    EXPECT_EQ(p.cell(c.column, c.row).shown_size, kSizeDoubleHeight) << c.column;
  }
}

// The two bytes of a colour definition for 4-bit components.
std::string colour_bytes(int r, int g, int b) {
  auto half = [&](int low) {  // low: the lower of the two bits each byte carries
    auto bits = [&](int v, int high_bit, int low_bit) {
      return ((v >> (low + 1)) & 1) << high_bit | ((v >> low) & 1) << low_bit;
    };
    return static_cast<char>(0x40 | bits(r, 5, 2) | bits(g, 4, 1) | bits(b, 3, 0));
  };
  return {half(2), half(0)};
}

struct GuestPage {
  std::string stream, title, footer;
  std::vector<std::string> body;  // rows 2 on
  Rgb screen, footer_band;
};

// A page as a centre sends it in a guest session: no reset with clearing, its own
// colours for table 2, a DRCS logo, the title on a coloured row, and the footer filling
// row 24 up to the page number in its last cell. Page 3 has a news ticker in a scroll
// area that the next pages keep.
GuestPage guest_page(int n) {
  GuestPage g;
  const int shade = 3 + 3 * n;  // 6, 9, 12, 15
  std::string& p = g.stream;
  // Each unit ends at the US of the next one.
  p += CS + ESC + ") @" + US + "&16" + colour_bytes(0, 0, shade) + colour_bytes(shade, 0, 0) +
       colour_bytes(0, shade, shade) + colour_bytes(15, 15, 0);
  g.screen = {0, 0, static_cast<uint8_t>(shade * 17)};
  g.footer_band = {0, static_cast<uint8_t>(shade * 17), static_cast<uint8_t>(shade * 17)};
  // A logo with full rows repeated.
  p += US + "# ( @GA" + US + "#!" + "-\x22" + "AA" + ".";
  g.title = "Gastzugang Seite " + std::to_string(n);
  p += at(0, 0) + CSI + "2@" + ESC + "# " + b(0x50) + ESC + "#!" + b(0x51) + c1(0x83) + g.title +
       at(36, 0) + LS1 + "!" + LS0;
  g.title = " " + g.title;  // the colour's position
  for (int row = 2; row < 2 + n; ++row) {
    g.body.push_back("Zeile " + std::to_string(row) + " der Seite " + std::to_string(n));
    p += at(0, row) + g.body.back();
  }
  if (n == 3) {
    // Rows 6 to 20 scroll: three news lines come in at the bottom of the area.
    p += CSI + "6;20U";
    for (int k = 1; k <= 3; ++k) p += at(0, 19) + APD + "Meldung " + std::to_string(k);
  }
  const std::string number = std::to_string(n) + "a";
  g.footer = "Weiter mit #";
  g.footer += std::string(40 - g.footer.size() - number.size(), ' ') + number;
  p += at(0, 23) + ESC + "#!" + b(0x52) + g.footer;
  return g;
}

TEST(RealPages, AGuestSessionShowsEveryPageInPlace) {
  DecodedPage p = new_page();  // reset as after a dial
  std::string session;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const GuestPage g = guest_page(n);
    session += g.stream;
    p.feed(g.stream);
    const Decoder& d = p.d();
    EXPECT_EQ(row_text(d, 0).substr(0, 36), g.title + std::string(36 - g.title.size(), ' '));
    EXPECT_EQ(p.cell(36, 0).char_set, kSetDrcs);
    EXPECT_EQ(row_text(d, 1), "");
    for (size_t k = 0; k < g.body.size(); ++k) EXPECT_EQ(row_text(d, 2 + k), g.body[k]);
    EXPECT_EQ(row_text(d, 23), g.footer);
    // The step past the last cell wrapped to the top; nothing scrolled.
    EXPECT_EQ(d.st.row, 0);
    EXPECT_EQ(d.st.column, 0);
    if (n == 3) {
      for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(row_text(d, 16 + k), "Meldung " + std::to_string(k)) << k;
    }
    const std::vector<Rgb> bands = band_colours(d);
    EXPECT_EQ(bands[22], g.screen);
    EXPECT_EQ(bands[23], g.footer_band);
    EXPECT_EQ(d.page.palette[kPaletteScreenBackground], g.screen);
  }
  // The logo: three full rows, then the row of pixels 6 and 12 to the end.
  const DrcsSlot& logo = p.d().drcs_memory[1];
  EXPECT_EQ(logo.pattern[1 * 6], 0x11);
  EXPECT_EQ(logo.pattern[3 * 6], 0x11);
  EXPECT_EQ(logo.pattern[4 * 6], 0);
  EXPECT_EQ(logo.pattern[10 * 6 + 5], 0x01);
  // Whole, split, byte by byte and through the state routines alone: the same pages.
  DecodedPage whole = decode(session);
  EXPECT_EQ(decoder_difference(whole.d(), p.d()), "");
}

// Found by fuzzing: a cell of a text run that waits to be drawn is committed with a size
// (parallel double size written into the row above) while its neighbours in the run still
// wait. Its size change must settle the cell below, which it covers, as when each byte
// is drawn at once.
TEST(RealPages, AWaitingCellCommittedWithASizeCoversItsNeighbours) {
  const std::string streams[] = {
      APD + APD + APD + "abcd" + at(0, 4) + c1(0x8F) + ESC + "\"A" + c1(0x8F) + "A",
      fixture_for_fuzz("waiting-cell-committed-1.cept"),
  };
  for (const std::string& stream : streams) {
    DecodedPage p = decode(stream);
    EXPECT_EQ(p.cell(2, 3).shown_size, kSizeDouble);
    EXPECT_EQ(p.cell(2, 4).shown_size, 0);
  }
}

// Found by fuzzing: a scroll area defined in a 24-row format outlives the switch to 20
// rows, and the row that scrolls into its bottom, below the format's last row, is cleared.
// Its cells are committed like any others (its drawn copy no longer shows "wxyz"),
// whether the text before was drawn at once or waited for the end of its run.
TEST(RealPages, ClearingARowBelowTheFormatCommitsItsCells) {
  const std::string streams[] = {
      at(0, 0) + "wxyz" + CSI + "1;23U" + at(3, 22) + US + "-B" + US + "/C" + APD + c1(0x9F) + "q",
      fixture_for_fuzz("row-below-format-cleared.cept"),
  };
  for (const std::string& stream : streams) decode(stream);
  DecodedPage p = decode(streams[0]);
  EXPECT_EQ(p.d().page.drawn_cell(0, 22).code, ' ');
}

// Found by fuzzing: the VT100 national variant switched after text was written. The
// cells show the new variant at once; before, they changed only where a later commit
// reached them, which the shortcuts and the rules do in different places.
TEST(RealPages, TheVt100VariantShowsAtOnceInTheCellsWritten) {
  DecodedPage p = new_page();
  set_terminal_mode(p.d(), TerminalMode::Vt100);
  p.feed("|");
  ASSERT_EQ(p.cell(0, 0).glyph, 124);  // the German variant: an umlaut
  p.renderer->clear();
  p.feed(ESC + "[0n");  // the plain ASCII signs
  EXPECT_EQ(p.cell(0, 0).glyph, 380);
  EXPECT_TRUE(p.renderer->drew(0, 0));
  EXPECT_EQ(p.d().page.drawn_cell(0, 0).glyph, 380);
}

}  // namespace
