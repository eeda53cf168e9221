/*
 * Checks how a page font gets from its file to pixels: fonts_start and load_font read the file
 * into a FontState, glyph_expand turns a glyph's bits into one byte per pixel, and glyph_put and
 * glyph_get use the cache in the same state. Each test works in its own temporary directory, so it
 * decides which font files exist and how long they are. Failed loads are tested as closely as good
 * ones, because a FontState stays usable after them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/font_load.h"
#include "display/glyph_expand.h"
#include "support/temp_dir.h"

namespace zeti {
namespace {

constexpr int k12x10 = kStartFontIndex;

// A 12 x 10 font file (two bytes per row) whose glyph 5 has a known pattern.
std::vector<uint8_t> pattern_font() {
  std::vector<uint8_t> file(font_file_bytes(kFontList[k12x10]), 0);
  // A glyph takes 10 rows of 2 bytes, so glyph 5 starts at byte 100.
  uint8_t* g = file.data() + 5 * 20;
  g[0] = 0xA5;   // row 0: 1010 0101
  g[1] = 0xFF;   //        1111 and four bits beyond the width
  g[18] = 0x80;  // row 9: the leftmost pixel
  g[19] = 0x10;  //        pixel 11, the rightmost
  return file;
}

TEST(LoadFont, ReadsTheFileAndPreparesCacheAndMaps) {
  zeti_test::TempDir dir;
  const std::vector<uint8_t> file = pattern_font();
  ASSERT_TRUE(zeti_test::write_file(dir.file("CPT12X10.FNT"), file));
  FontState state;
  ASSERT_TRUE(fonts_start(state, dir.path())) << state.message;
  EXPECT_TRUE(state.message.empty());
  EXPECT_EQ(state.font.index, k12x10);
  EXPECT_EQ(state.font.width, 12);
  EXPECT_EQ(state.font.height, 10);
  // One byte per pixel: 12 x 10.
  EXPECT_EQ(state.font.image_bytes, 120u);
  EXPECT_EQ(state.font.glyphs, file);
  EXPECT_EQ(state.cache.width, 12);
  EXPECT_EQ(state.cache.height, 10);
  EXPECT_EQ(state.maps.column.size(), 12u);
  EXPECT_EQ(state.maps.row24.size(), 10u);

  // Stopping must drop both the cached images and the glyph data.
  fonts_stop(state);
  std::vector<uint8_t> out(120);
  EXPECT_FALSE(glyph_get(state.cache, 5, out));
  EXPECT_TRUE(state.font.glyphs.empty());
}

TEST(LoadFont, ChangingTheFontEmptiesTheCache) {
  zeti_test::TempDir dir;
  const std::vector<uint8_t> file = pattern_font();
  ASSERT_TRUE(zeti_test::write_file(dir.file("CPT12X10.FNT"), file));
  FontState state;
  // The other tests pass the directory without a slash at the end; both forms must work.
  ASSERT_TRUE(fonts_start(state, dir.path() + "/"));
  std::vector<uint8_t> image(120, 1);
  ASSERT_TRUE(glyph_put(state.cache, 65, image));
  // The load fails, yet the cache already has the new cell size and the image put in for 12 x 10
  // must be gone.
  EXPECT_FALSE(load_font(state, 27));  // no 24 x 24 file here
  EXPECT_EQ(state.cache.width, 24);
  // 24 x 24 bytes, the image size after the change, so the miss is not due to a buffer that is too
  // small.
  std::vector<uint8_t> out(576);
  EXPECT_FALSE(glyph_get(state.cache, 65, out));
}

TEST(GlyphExpand, OneBytePerPixelLeftmostFromBitSeven) {
  zeti_test::TempDir dir;
  const std::vector<uint8_t> file = pattern_font();
  ASSERT_TRUE(zeti_test::write_file(dir.file("CPT12X10.FNT"), file));
  FontState state;
  ASSERT_TRUE(fonts_start(state, dir.path()));
  // Filled with 9 beforehand, so that a pixel glyph_expand leaves unwritten shows up as neither 0
  // nor 1.
  std::vector<uint8_t> image(120, 9);
  ASSERT_TRUE(glyph_expand(state.font, 5, image));
  const std::vector<uint8_t> row0(image.begin(), image.begin() + 12);
  // 0xA5 gives the first eight pixels and the high half of 0xFF the other four. Its low half lies
  // beyond the width and is dropped.
  EXPECT_EQ(row0, (std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1}));
  for (int y = 1; y < 9; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(image[y * 12 + x], 0) << x << "," << y;
  // Row 9 starts at pixel 9 x 12 = 108.
  const std::vector<uint8_t> row9(image.begin() + 108, image.end());
  EXPECT_EQ(row9, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

  // 639 is the last of the 640 glyphs. The code after it and a buffer one byte short of 120 are
  // both refused.
  ASSERT_TRUE(glyph_expand(state.font, 639, image));
  for (uint8_t p : image) EXPECT_EQ(p, 0);
  EXPECT_FALSE(glyph_expand(state.font, 640, image));
  std::vector<uint8_t> small(119);
  EXPECT_FALSE(glyph_expand(state.font, 5, small));
}

TEST(LoadFont, MissingFileFailsWithAMessageAndBlankGlyphs) {
  zeti_test::TempDir dir;
  FontState state;
  EXPECT_FALSE(fonts_start(state, dir.path()));
  EXPECT_NE(state.message.find("Schriftdatei nicht gefunden"), std::string::npos) << state.message;
  EXPECT_NE(state.message.find("CPT12X10.FNT"), std::string::npos) << state.message;
  // The size still takes effect, with blank glyphs.
  EXPECT_EQ(state.font.index, k12x10);
  EXPECT_EQ(state.font.glyphs.size(), font_file_bytes(kFontList[k12x10]));
  std::vector<uint8_t> image(120, 9);
  ASSERT_TRUE(glyph_expand(state.font, 65, image));
  for (uint8_t p : image) EXPECT_EQ(p, 0);
}

TEST(LoadFont, ShortFileFailsAndKeepsWhatWasThere) {
  zeti_test::TempDir dir;
  std::vector<uint8_t> file = pattern_font();
  // 102 bytes: the five glyphs before it and two bytes of glyph 5. The full size is 640 x 10 x 2 =
  // 12800.
  file.resize(5 * 20 + 2);  // glyph 5's first row and nothing more
  ASSERT_TRUE(zeti_test::write_file(dir.file("CPT12X10.FNT"), file));
  FontState state;
  EXPECT_FALSE(fonts_start(state, dir.path()));
  EXPECT_NE(state.message.find("zu kurz"), std::string::npos) << state.message;
  EXPECT_NE(state.message.find("102 von 12800"), std::string::npos) << state.message;
  std::vector<uint8_t> image(120);
  ASSERT_TRUE(glyph_expand(state.font, 5, image));
  // The part that was read is kept even though the load reports failure.
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[108], 0);  // row 9 was not in the file
}

TEST(LoadFont, EmptyFileAndBadIndexFail) {
  zeti_test::TempDir dir;
  ASSERT_TRUE(zeti_test::write_file(dir.file("CPT06X10.FNT"), ""));
  FontState state;
  state.font_dir = dir.path();
  // Index 4 is the 6 x 10 font with one byte per row, hence 640 x 10 = 6400 bytes.
  EXPECT_FALSE(load_font(state, 4));
  EXPECT_NE(state.message.find("0 von 6400"), std::string::npos) << state.message;
  EXPECT_FALSE(load_font(state, kAllFontCount));
  EXPECT_FALSE(load_font(state, -1));
  EXPECT_NE(state.message.find("Schriftgröße"), std::string::npos) << state.message;
  // Still 4 from the empty file: that load failed too, but its index was valid and took effect.
  EXPECT_EQ(state.font.index, 4);  // a bad index changes nothing
}

}  // namespace
}  // namespace zeti
