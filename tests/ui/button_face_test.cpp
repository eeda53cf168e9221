// Owner-drawn button captions parsed into what the button shows.
#include "ui/button_face.h"

#include <gtest/gtest.h>

#include "decoder/glyph_tables.h"

namespace {

using zeti::ButtonAlign;
using zeti::ButtonFace;
using zeti::ButtonFaceKind;

// A number before the bar sets the text colour, and a second one after a comma the background.
// Missing numbers and numbers outside the palette fall back to 0 on 16: "99,77|x" gives the same
// colours as "|leer". The letters B and F work in either case, and the text after them is dropped.
TEST(ButtonFace, CaptionCodes) {
  struct {
    const char* caption;
    uint32_t style;
    ButtonFaceKind kind;
    int fg, bg;
    const char* text;
  } cases[] = {
      {"12,0|Hallo", 0, ButtonFaceKind::ColouredText, 12, 0, "Hallo"},  // light blue on black
      {"3|Hallo", 0, ButtonFaceKind::ColouredText, 3, 16, "Hallo"},     // olive on grey
      {"9,16|x", 0, ButtonFaceKind::ColouredText, 9, 16, "x"},          // 16 is grey
      {"99,77|x", 0, ButtonFaceKind::ColouredText, 0, 16, "x"},         // outside the palette
      {"|leer", 0, ButtonFaceKind::ColouredText, 0, 16, "leer"},
      {"Anwahl", 0, ButtonFaceKind::PlainText, 0, 16, "Anwahl"},
      {"B|", 0, ButtonFaceKind::Bitmap, 0, 16, ""},
      {"b|egal", 0, ButtonFaceKind::Bitmap, 0, 16, ""},
      {"f|", 0, ButtonFaceKind::Frame, 0, 16, ""},
      {"F|x", 0, ButtonFaceKind::Frame, 0, 16, ""},
  };
  for (const auto& c : cases) {
    ButtonFace f = zeti::button_face_parse(c.caption, c.style);
    EXPECT_EQ(f.kind, c.kind) << c.caption;
    EXPECT_EQ(f.fg, c.fg) << c.caption;
    EXPECT_EQ(f.bg, c.bg) << c.caption;
    EXPECT_EQ(f.text, c.text) << c.caption;
  }
}

// The number is read from the start of the caption and held between 0 and 100, so 250% gives 100
// and -3% gives 0. In "7|50%" the reading stops at the bar, which makes it 7 and not 50.
TEST(ButtonFace, ProgressBar) {
  struct {
    const char* caption;
    double percent;
  } cases[] = {{"42.5%", 42.5}, {"0%", 0},  {"100 %", 100},
               {"250%", 100},   {"-3%", 0}, {"7|50%", 7}};  // the percent sign wins over the bar
  for (const auto& c : cases) {
    ButtonFace f = zeti::button_face_parse(c.caption, 0);
    EXPECT_EQ(f.kind, ButtonFaceKind::Progress) << c.caption;
    EXPECT_DOUBLE_EQ(f.percent, c.percent) << c.caption;
    // The text stays the whole caption, even where the percentage was limited.
    EXPECT_EQ(f.text, c.caption);
    // The colour is fixed for progress bars: the 7 before the bar in the last case does not change
    // it.
    EXPECT_EQ(f.fg, 11);
  }
}

TEST(ButtonFace, GlyphTextShowsTheKeySymbol) {
  ButtonFace f = zeti::button_face_parse("c|INI\x13", 0);
  ASSERT_EQ(f.kind, ButtonFaceKind::GlyphText);
  // The table begins at the blank, so the index is the character code less 0x20: 'I' is 0x49 and
  // gives 41.
  const zeti::GlyphCode i = zeti::kGlyphTablePrimary['I' - 0x20];
  const zeti::GlyphCode n = zeti::kGlyphTablePrimary['N' - 0x20];
  // Code 0x13 lies below the start of the table and has a glyph of its own, 374.
  EXPECT_EQ(f.glyphs, (std::vector<zeti::GlyphCode>{i, n, i, 374}));
}

TEST(ButtonFace, SingleGlyphRaisedOrSunken) {
  // The digits after the bar are a decimal glyph number and not text to be shown. The case of the
  // letter decides between raised and sunken.
  ButtonFace raised = zeti::button_face_parse("e|65", 0);
  ButtonFace sunken = zeti::button_face_parse("E|65", 0);
  EXPECT_EQ(raised.kind, ButtonFaceKind::SingleGlyph);
  EXPECT_EQ(raised.glyph, 65);
  EXPECT_FALSE(raised.sunken);
  EXPECT_EQ(sunken.glyph, 65);
  EXPECT_TRUE(sunken.sunken);
}

TEST(ButtonFace, AlignmentAndLines) {
  // Alignment comes from the style bits and not from the caption: 0x0020 is left, 0x0100 is right,
  // and neither of them is centred.
  EXPECT_EQ(zeti::button_face_parse("1|a", 0x0020).align, ButtonAlign::Left);
  EXPECT_EQ(zeti::button_face_parse("1|a", 0x0100).align, ButtonAlign::Right);
  EXPECT_EQ(zeti::button_face_parse("a", 0).align, ButtonAlign::Centre);
  ButtonFace f = zeti::button_face_parse("2|oben\nunten", 0);
  EXPECT_EQ(f.lines, (std::vector<std::string>{"oben", "unten"}));
  // Only the first 31 characters hold the code: a bar further on is text.
  std::string long_text(31, 'x');
  // With 31 characters in front, the bar has index 31 and is the first position no longer
  // searched.
  EXPECT_EQ(zeti::button_face_parse(long_text + "|1", 0).kind, ButtonFaceKind::PlainText);
}

TEST(ButtonFace, BitmapButtons) {
  EXPECT_EQ(zeti::button_bitmap_for_item(12204), 4018);
  EXPECT_EQ(zeti::button_bitmap_for_item(12209), 4020);
  EXPECT_EQ(zeti::button_bitmap_for_item(20013), 4010);
  EXPECT_EQ(zeti::button_bitmap_for_item(20030), 4024);
  // 0 stands for an item without a bitmap.
  EXPECT_EQ(zeti::button_bitmap_for_item(1), 0);
  // The frame depends on the item as well: some bitmap buttons are drawn without one.
  EXPECT_FALSE(zeti::button_bitmap_has_frame(12206));
  EXPECT_TRUE(zeti::button_bitmap_has_frame(20013));
}

}  // namespace
