// The toolkit palette and the glyphs of button texts.
#include <gtest/gtest.h>

#include "decoder/glyph_tables.h"
#include "ui/cp1252.h"
#include "ui/text_glyph_map.h"
#include "ui/ui_palette.h"

namespace {

// Index order matters as well as the colours: indices 0 to 7 are the dark half ending in light
// grey, 8 to 15 the grey and the bright half.
TEST(UiPalette, SixteenColours) {
  const zeti::UiColour want[16] = {
      {0, 0, 0},       {128, 0, 0},    {0, 128, 0},    {128, 128, 0},
      {0, 0, 128},     {128, 0, 128},  {0, 128, 128},  {240, 240, 240},
      {160, 160, 160}, {255, 64, 64},  {64, 255, 64},  {255, 255, 64},
      {64, 64, 255},   {255, 64, 255}, {64, 255, 255}, {255, 255, 255},
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zeti::ui_palette[size_t(i)], want[i]) << i;
}

// Control bytes with a glyph of their own are listed singly; 0x00 and 0x1F stand for those that
// become the blank, 32. From 0x80 the code is 512 + (byte - 0x80), so 0xFF gives 639.
TEST(TextGlyphMap, Bytes) {
  struct {
    uint8_t byte;
    zeti::GlyphCode glyph;
  } cases[] = {{0x08, 368},
               {0x09, 369},
               {0x0A, 370},
               {0x0B, 371},
               {0x0D, 372},
               {0x13, 374},
               {0x1A, 376},
               {0x1C, 375},
               {0x1E, 373},
               {0x00, 32},
               {0x1F, 32},
               {0x80, 512},
               {0xFF, 639},
               {'A', zeti::kGlyphTablePrimary['A' - 0x20]},
               {0x7F, zeti::kGlyphTablePrimary[0x5F]}};
  for (const auto& c : cases) EXPECT_EQ(zeti::text_glyph_map(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp1252, FromUtf8) {
  struct {
    const char* utf8;
    bool ok;
    // "\xdc" stands apart from "ber" because b and e are hex digits and would be read into the
    // escape.
    const char* bytes;
  } cases[] = {
      {"Über", true,
       "\xdc"
       "ber"},
      {"€‚„…‰", true, "\x80\x82\x84\x85\x89"},
      {"ÿ", true, "\xff"},
      {"Ω", false, ""},
      {"\xc2\x81", false, ""},      // U+0081: a C1 control cp1252 lacks
      {"\xc3", false, ""},          // cut off
      {"\xe0\x80\x80", false, ""},  // overlong
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(zeti::cp1252_from_utf8(c.utf8, out), c.ok) << c.utf8;
    // After a failure the content of `out` is left open; only a success is compared and converted
    // back.
    if (c.ok) {
      EXPECT_EQ(out, c.bytes);
      EXPECT_EQ(zeti::cp1252_to_utf8(out), c.utf8);
    }
  }
}

}  // namespace
