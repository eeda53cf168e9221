// The rendering rules whose faults are easy to miss: flashing per phase and its
// repaints, concealing, DRCS colour depths, lining, the dirty region, colour 8 per
// row, the layout and the DECODER settings.
#include <gtest/gtest.h>

#include <set>

#include "app/settings_sections.h"
#include "decoder/page_ops.h"
#include "display/flash.h"
#include "display/page_image.h"
#include "display/page_layout.h"
#include "display/page_view.h"
#include "support/cept_bytes.h"
#include "support/recording_window.h"

namespace {

using namespace zeti_test::cept;
using zeti::PageView;

struct View {
  std::unique_ptr<PageView> view = zeti::page_view_new();
  zeti_test::RecordingWindow window;
  zeti::Decoder& d() { return view->decoder; }
  zeti::PageRenderer& r() { return view->renderer; }
  // Decodes and then flushes, so that by the time it returns the repaints caused by the bytes have
  // reached the recording window and a test can look at pixels and events.
  void feed(const std::string& bytes) {
    zeti::decode_bytes(d(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    r().flush();
  }
  // The palette indices the cell's pixels hold.
  std::set<int> colours(int column, int row) {
    // The font size is read at each call, so this keeps working after a relayout. A set drops
    // positions and counts: {1, 4} says that both foreground and background occur in the cell, not
    // where.
    const int w = r().fonts.font.width, h = r().fonts.font.height;
    std::set<int> out;
    const auto& pixels = d().page.pixel_row(row);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.insert(pixels[y * d().page.pixel_stride + column * w + x]);
    return out;
  }
};

// The default area yields 12 x 10 cells with the page at (12, 12), which the pixel rectangles
// below rely on. The renderer goes on reporting to the window inside View, so the View lives on
// the heap, where its address stays the same when the pointer is handed on.
std::unique_ptr<View> new_view(int width = 504, int height = 264) {
  auto v = std::make_unique<View>();
  EXPECT_TRUE(zeti::page_view_start(*v->view, ZETI_FONT_DIR, width, height, -1, &v->window))
      << v->r().fonts.message;
  return v;
}

// "A" red on blue (parallel attributes) with the given flash byte written directly.
void put_flashing_a(View& v, uint8_t flash, uint8_t flags = 0) {
  // With parallel attributes the two colour bytes take no cell, so the letter lands in column 0.
  // It is a string of its own because a hex escape would swallow the A as another digit.
  v.feed(at(0, 0) + ESC + "\x22\x41" + "\x81\x94" + "A");
  zeti::PageCell& c = v.d().page.cell(0, 0);
  c.flash = flash;
  c.flags |= flags;
  // The fields were changed behind the decoder's back; the commit draws the cell for the current
  // phase and sets its flash_phases. A test that wants another phase must set it before calling
  // this.
  zeti::commit_cell(v.d(), 0, 0, false);
}

// Foreground 1 on background 4. Reduced flashing alternates colour 1 with 9, which is 1 + 8, and
// leaves the background alone.
const std::set<int> kOwn = {1, 4}, kBackground = {4}, kOther = {9, 4};

TEST(Flashing, EachKindShowsItsColoursInTheSixPhases) {
  struct Case {
    const char* name;
    uint8_t flash;
    std::set<int> phase[6];
    // One bit per phase, set where the look on entering that phase differs from the one before.
    // Normal flashing changes at 0 and 3, so 1 + 8 = 0x09; fast 2 changes at 2 and 4, so 4 + 16 =
    // 0x14.
    uint8_t repaint;
  };
  // Flash bytes combine: 0x14 joins the 0x10 of fast 2 with the 0x04 of reduced flashing, so the
  // other colour appears where fast 2 shows bare background.
  const Case cases[] = {
      {"normal", 0x01, {kOwn, kOwn, kOwn, kBackground, kBackground, kBackground}, 0x09},
      {"inverted", 0x02, {kBackground, kBackground, kBackground, kOwn, kOwn, kOwn}, 0x09},
      {"reduced", 0x04, {kOwn, kOwn, kOwn, kOther, kOther, kOther}, 0x09},
      {"fast 1", 0x09, {kOwn, kOwn, kBackground, kBackground, kBackground, kBackground}, 0x05},
      {"fast 2", 0x11, {kBackground, kBackground, kOwn, kOwn, kBackground, kBackground}, 0x14},
      {"fast 3", 0x21, {kBackground, kBackground, kBackground, kBackground, kOwn, kOwn}, 0x11},
      {"fast 2 reduced", 0x14, {kOther, kOther, kOwn, kOwn, kOther, kOther}, 0x14},
  };
  for (const Case& c : cases) {
    for (int p = 0; p < 6; ++p) {
      // A fresh view per phase: the look comes from the commit in that phase and not from ticks
      // leading up to it.
      auto v = new_view();
      v->r().phase = p;
      put_flashing_a(*v, c.flash);
      EXPECT_EQ(v->colours(0, 0), c.phase[p]) << c.name << " in phase " << p;
      EXPECT_EQ(v->d().page.cell(0, 0).flash_phases, c.repaint) << c.name;
    }
  }
}

TEST(Flashing, TheBlinkTickRepaintsACellOnlyInItsRepaintPhases) {
  // Fast flash phase 2 changes its look entering phases 2 and 4, and nowhere else.
  auto v = new_view();
  v->feed(COF);  // the cursor's own blinking aside
  put_flashing_a(*v, 0x11);
  std::vector<int> repainted;
  // Twelve ticks are two full cycles, starting from phase 0 and ending there.
  for (int tick = 1; tick <= 12; ++tick) {
    v->window.clear();
    zeti::blink_tick(v->d());
    // The tick has already advanced the phase, so the number noted is the phase being entered.
    if (!v->window.invalidated.empty()) repainted.push_back(v->r().phase);
  }
  EXPECT_EQ(repainted, (std::vector<int>{2, 4, 2, 4}));
  EXPECT_EQ(v->colours(0, 0), kBackground) << "phase 0 again";
}

TEST(Flashing, NothingIsRepaintedWhileTheFlashListIsEmpty) {
  auto v = new_view();
  put_flashing_a(*v, 0x01);
  v->feed(CS);  // empties the list; the cell is gone too
  EXPECT_TRUE(v->r().flash.entries.empty());
  v->window.clear();
  v->r().flash_tick();
  EXPECT_TRUE(v->window.events.empty());
}

TEST(Flashing, ThePhaseStandsStillWithoutTheAttributeDisplay) {
  auto v = new_view();
  // 1 means that the attribute display is off, the reverse of what the name suggests.
  v->d().options.attributes = 1;
  v->r().flash_tick();
  EXPECT_EQ(v->r().phase, 0);
  v->d().options.attributes = 0;
  for (int i = 0; i < 6; ++i) v->r().flash_tick();
  EXPECT_EQ(v->r().phase, 0) << "six ticks make a cycle";
}

TEST(Flashing, TheFlashListHoldsEachCombinationOnceAndAtMost512) {
  zeti::FlashList list;
  // The pairs (i % 32, i / 32) are all different, 599 being (23, 18), and each is offered twice in
  // a row. That makes 600 combinations, 88 more than the list takes.
  for (int i = 0; i < 600; ++i) {
    zeti::flash_list_add(list, {static_cast<uint8_t>(i % 32), static_cast<uint8_t>(i / 32), 0, 0});
    zeti::flash_list_add(list, {static_cast<uint8_t>(i % 32), static_cast<uint8_t>(i / 32), 0, 0});
  }
  EXPECT_EQ(list.entries.size(), 512u);
}

TEST(Concealing, AConcealedFlashingCellStaysHiddenInEveryPhase) {
  for (int p = 0; p < 6; ++p) {
    auto v = new_view();
    v->r().phase = p;
    put_flashing_a(*v, 0x01, zeti::kFlagConcealed);
    // Without the flag, phases 0 to 2 would show the letter in colour 1 as well.
    EXPECT_EQ(v->colours(0, 0), kBackground) << "phase " << p;
  }
}

TEST(Concealing, RevealingRendersTheConcealedCellsAgain) {
  auto v = new_view();
  v->feed(at(0, 0) +
          "\x98"
          "geheim");
  // The serial attribute fills column 0 itself, so column 3 holds the third letter. Concealed, it
  // shows nothing but the transparent colour 8.
  EXPECT_EQ(v->colours(3, 0), (std::set<int>{8}));
  v->d().options.concealed = 1;
  zeti::rerender_concealed(v->d(), false);
  EXPECT_EQ(v->colours(3, 0), (std::set<int>{7, 8}));
}

// DRCS 0x21: 12 x 12, four colours, quarters of the classes 3 2 / 1 0; DRCS 0x23:
// sixteen colours, every pixel class 1. Both in G1.
const std::string kDrcs = US + "\x23\x20\x46\x42" + US + "\x23\x21" + "0\x7f\x40." + "1\x7f\x7f" +
                          b(0x25) + " " + US + "\x23\x20\x46\x44" + US + "\x23\x23" + "0/1 2 3 " +
                          at(0, 0) + ESC + "\x29\x20\x40" + LS1 + "!#" + LS0;

TEST(Drcs, AFourColourCellIsRepaintedAfterTheColourAssignmentASixteenColourOneIsNot) {
  auto v = new_view();
  v->feed(kDrcs);
  // Column 0 holds the four-colour character 0x21 and column 1 the sixteen-colour 0x23. Only the
  // first gets kFlagDrcs4, the mark of cells whose look depends on the colour assignment.
  EXPECT_EQ(v->colours(0, 0), (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(v->colours(1, 0), (std::set<int>{17}));
  EXPECT_TRUE(v->d().page.cell(0, 0).flags & zeti::kFlagDrcs4);
  EXPECT_FALSE(v->d().page.cell(1, 0).flags & zeti::kFlagDrcs4);
  v->window.clear();
  // The last four bytes carry the new colours in their low five bits: 0x54 is 20, up to 0x57 for
  // 23.
  v->feed(US + "\x26\x30\x54\x55\x56\x57" + US);
  EXPECT_EQ(v->colours(0, 0), (std::set<int>{20, 21, 22, 23}));
  EXPECT_EQ(v->colours(1, 0), (std::set<int>{17}));
  ASSERT_EQ(v->window.invalidated.size(), 1u);
  // The right and bottom edges are exclusive: one 12 x 10 cell starting at the page corner (12,
  // 12).
  EXPECT_EQ(v->window.invalidated[0], (zeti::PixelRect{12, 12, 24, 22})) << "only the first cell";
}

TEST(Drcs, AnUndefinedCodeShowsBlank) {
  auto v = new_view();
  v->feed(ESC + "\x29\x20\x40" + at(0, 0) + "\x94\x9d\x81" + LS1 + "~" + LS0);
  // Each of the three serial attributes fills a cell, which puts the character in column 3. Its
  // code 0x7E counts from 0x20, hence 0x5E.
  ASSERT_EQ(v->d().page.cell(3, 0).glyph, zeti::kFirstDrcsGlyph + 0x5E);
  EXPECT_EQ(v->colours(3, 0), (std::set<int>{4})) << "background only";
}

TEST(Lining, SeparatesABlockMosaicAndUnderlinesALetter) {
  auto v = new_view();
  v->feed(at(0, 0) + ESC + "\x22\x41" + "\x9a" + LS1 + "\x24" + LS0 + "A");  // glyph 420, A
  const zeti::Page& p = v->d().page;
  ASSERT_EQ(p.cell(0, 0).glyph, 420);
  const int w = 12, h = 10, stride = p.pixel_stride;
  // slot[0] is where the pixels of row 0 begin in the shared buffer; from there pixel (x, y) is at
  // y * stride + x.
  const auto& px = p.pixels[p.slot[0]];
  // 0x24: the left cell of the middle third. Separated: column 0 and row h/3-1
  // are gaps, inner pixels of the block are foreground.
  EXPECT_EQ(px[4 * stride + 0], 8) << "gap column";
  EXPECT_EQ(px[4 * stride + 2], 7);
  // For h = 10 this is 20 / 3 - 1 = 5, in integer division.
  EXPECT_EQ(px[(2 * h / 3 - 1) * stride + 2], 8) << "gap row under the middle third";
  // The letter is the second cell, so its pixels start at w; the line fills the last pixel row
  // from edge to edge.
  for (int x = 0; x < w; ++x) EXPECT_EQ(px[(h - 1) * stride + w + x], 7) << "underline " << x;
}

TEST(AttributeDisplayOff, DoubleHeightIsDrawnAtNormalHeightInWhiteOnBlack) {
  auto v = new_view();
  v->d().options.attributes = 1;
  v->feed(at(0, 3) +
          "\x81\x8d"
          "X");
  // Columns 0 and 1 hold the two attributes, so the letter is in column 2.
  EXPECT_EQ(v->colours(2, 3), (std::set<int>{0, 7}));
  EXPECT_EQ(v->colours(2, 4), (std::set<int>{8})) << "the row below stays as cleared";
  // One bit per colour in the cell: bit 0 for black and bit 7 for white.
  EXPECT_EQ(v->d().page.cell(2, 3).colour_mask, 0x81u);
}

TEST(DirtyRegion, ALineOfTextIsOneRepaint) {
  auto v = new_view();
  v->window.clear();
  // 15 characters of 12 pixels make the width of 180, and row 5 starts at 12 + 5 * 10 = 62.
  v->feed(at(0, 5) + "Eine Zeile Text");
  EXPECT_EQ(v->window.events, (std::vector<std::string>{"invalidate 12,62 180x10"}))
      << "the paint waits for the end of the tick";
  zeti::page_renderer_paint(v->r());
  // The second paint finds nothing outstanding and adds no event, so a single update is expected.
  zeti::page_renderer_paint(v->r());
  EXPECT_EQ(v->window.events, (std::vector<std::string>{"invalidate 12,62 180x10", "update"}));
}

TEST(DirtyRegion, ADistantRectangleHandsTheOldRegionOver) {
  zeti::DirtyRegion region;
  zeti_test::RecordingWindow window;
  zeti::mark_dirty(region, &window, 0, 0, 12, 10, 12, 10);
  zeti::mark_dirty(region, &window, 36, 20, 12, 10, 12, 10);  // gaps 24 and 10: joins
  EXPECT_TRUE(window.invalidated.empty());
  // Joining gives the bounding box, including the corners that neither call marked.
  EXPECT_EQ(region.rect, (zeti::PixelRect{0, 0, 48, 30}));
  // The joined region ends at x = 48 and 73 - 48 = 25, one pixel too far. The old region goes to
  // the window and the new rectangle starts a region of its own.
  zeti::mark_dirty(region, &window, 73, 0, 12, 10, 12, 10);  // gap 25 > 2W
  EXPECT_EQ(window.invalidated, (std::vector<zeti::PixelRect>{{0, 0, 48, 30}}));
  EXPECT_EQ(region.rect, (zeti::PixelRect{73, 0, 85, 10}));
}

TEST(Colours, RedefiningColour20RepaintsExactlyTheCellsShowingIt) {
  auto v = new_view();
  // In the colour table selected here the attribute 0x84 gives colour 20 (16 + 4) and 0x83 gives
  // 19 (16 + 3).
  v->feed(CSI + "2@" + at(0, 2) +
          "\x84"
          "x" +
          at(10, 6) +
          "\x84"
          "y" +
          at(20, 8) +
          "\x83"
          "z");
  v->window.clear();
  // The digits 2 and 0 name the colour to redefine. Row 2 then spans y = 12 + 2 * 10 = 32 to 42,
  // and row 6 starts at x = 12 + 10 * 12 = 132; both run to the page edge at 492.
  v->feed(US + "\x26\x32\x30\x7f\x7f" + US);
  // A serial colour holds to the end of the row: row 2 from column 0, row 6 from
  // column 10; row 8 (colour 19) stays. The rows are too far apart to join.
  EXPECT_EQ(v->window.invalidated,
            (std::vector<zeti::PixelRect>{{12, 32, 492, 42}, {132, 72, 492, 82}}));
}

TEST(PageImage, Colour8ShowsEachRowsBackgroundAndColour0WhereThatIs8) {
  auto v = new_view();
  v->feed(at(0, 1) + ESC + "\x23\x21\x51" + at(0, 2) +
          "\x82"
          "x");
  zeti::RgbImage image;
  zeti::compose_page_image(v->d(), v->r().geometry, image);
  // The image is captured by reference, so after the second composition the same lambda reads the
  // new pixels.
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &image.rgb[(y * image.width + x) * 3];
    return zeti::Rgb{p[0], p[1], p[2]};
  };
  const zeti::Rgb red{0xF0, 0, 0}, black{0, 0, 0};
  // Row 1 covers y = 22 to 31 and row 2 covers 32 to 41; x = 2 lies in the margin, left of the
  // page at 12.
  EXPECT_EQ(pixel(100, 25), red) << "transparent pixel of row 1";
  EXPECT_EQ(pixel(2, 25), red) << "margin of row 1";
  EXPECT_EQ(pixel(100, 35), black) << "row 2 has background 8";
  // The page is unchanged and only composed again: in this mode the row background no longer shows
  // through colour 8.
  v->d().terminal_mode = zeti::TerminalMode::Vt100;
  zeti::compose_page_image(v->d(), v->r().geometry, image);
  EXPECT_EQ(pixel(100, 25), black);
  EXPECT_EQ(pixel(2, 25), black);
}

TEST(Layout, CentresThePageAndPicksTheFontByTheClientArea) {
  auto v = new_view();
  // A reference, so the checks after each relayout see the new geometry.
  const zeti::DisplayGeometry& g = v->r().geometry;
  EXPECT_EQ(v->r().fonts.font.width, 12);
  EXPECT_EQ(g.left, 12);
  EXPECT_EQ(g.top, 12);
  // Inclusive, unlike the edges of PixelRect: 12 + 480 - 1 = 491, and 12 + 240 - 1 = 251 for the
  // bottom.
  EXPECT_EQ(g.right, 491);
  EXPECT_EQ(g.bottom, 251);
  EXPECT_EQ(v->d().page.pixel_stride, 480);
  v->window.clear();
  zeti::relayout(v->r(), 985, 601);
  EXPECT_EQ(v->r().fonts.font.width, 24);
  EXPECT_EQ(g.left, 13) << "(985 - 960 + 1) / 2";
  ASSERT_FALSE(v->window.events.empty());
  EXPECT_EQ(v->window.events.front(), "font 24x24");
  v->window.clear();
  zeti::relayout(v->r(), 985, 601);
  EXPECT_TRUE(v->window.events.empty()) << "nothing changed";
  zeti::relayout(v->r(), 20, 20);
  EXPECT_EQ(v->r().fonts.font.index, 0) << "too small even for 1 x 1";
}

TEST(Layout, AFormatChangeLaysThePageOutAgain) {
  auto v = new_view();
  EXPECT_EQ(v->window.columns, 40);
  v->feed(US + "\x2D\x43" + US);  // 80 columns
  // 80 columns of 6 pixels are as wide as 40 of 12, so the stride stays at 480.
  EXPECT_EQ(v->r().fonts.font.width, 6);
  EXPECT_EQ(v->d().page.pixel_stride, 480);
  EXPECT_EQ(v->window.columns, 80) << "the toolbar's 40/80 button shows the format";
}

TEST(DecoderSettings, TheFontSizeIsWrittenFromTheLoadedFont) {
  auto v = new_view(985, 601);
  zeti::FontSizeSetting size;
  zeti::SettingsRegistry registry;
  zeti::decoder_settings_register(registry, v->d().options, size, &v->r().fonts);
  // The rewrite replaces the 7 by the width of the loaded font, turns the out-of-range BOXED=5
  // into 1 and adds the missing keys.
  const std::string out =
      zeti::settings_rewrite(registry, "[DECODER]\r\nCONCEALED=1\r\nFONTWIDTH=7\r\nBOXED=5\r\n");
  EXPECT_EQ(out,
            "[DECODER]\r\nATTRIBUTES=0\r\nCONCEALED=1\r\nBOXED=1\r\nOPTIMIZE=1\r\n"
            "FONTWIDTH=24\r\nFONTHEIGHT=24\r\n\r\n");
  // The value from the text has reached the decoder options: a rewrite reads the section as well
  // as writing it.
  EXPECT_EQ(v->d().options.concealed, 1);
}

// A window beyond the page at 24 x 24 gets a size from beyond the list: its file is
// there, the status line shows it and the settings keep it like any other.
TEST(DecoderSettings, ALargeWindowsFontIsLoadedShownAndWritten) {
  auto v = new_view();
  v->window.clear();
  // At 40 x 40 the page takes 1600 x 960, which fits into this area.
  zeti::relayout(v->r(), 1900, 1000);
  EXPECT_EQ(v->r().fonts.font.width, 40);
  EXPECT_EQ(v->r().fonts.font.height, 40);
  EXPECT_EQ(v->r().fonts.message, "");
  ASSERT_FALSE(v->window.events.empty());
  EXPECT_EQ(v->window.events.front(), "font 40x40");
  EXPECT_EQ(v->r().geometry.left, 150) << "(1900 - 1600 + 1) / 2";
  zeti::FontSizeSetting size;
  zeti::SettingsRegistry registry;
  zeti::decoder_settings_register(registry, v->d().options, size, &v->r().fonts);
  const std::string out = zeti::settings_rewrite(registry, "[DECODER]\r\n");
  EXPECT_NE(out.find("FONTWIDTH=40\r\nFONTHEIGHT=40\r\n"), std::string::npos) << out;
}

}  // namespace

namespace {

// The lower half of a double-height character lives in the pixel row below its own
// row; clearing the page must wipe it too.
TEST(Clearing, TheLowerHalfOfADoubleHeightRowGoesWithTheClear) {
  auto v = new_view();
  v->feed(COF + CS + at(2, 5) + "\x83\x8d" + "Hoch");  // a clear page, then the text
  // The attributes fill columns 2 and 3, so the first letter is in column 4. Asserted before the
  // clear, as an empty row 6 would leave nothing to wipe.
  ASSERT_NE(v->colours(4, 6), std::set<int>{8}) << "the lower half is drawn into row 6";
  v->feed(CS);
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(v->colours(x, 5), std::set<int>{8}) << x;
    EXPECT_EQ(v->colours(x, 6), std::set<int>{8}) << x;
  }
}

}  // namespace
