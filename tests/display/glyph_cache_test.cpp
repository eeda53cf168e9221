/*
 * Checks the glyph cache, which keeps one image per character code at the current cell size, and
 * the maps that take the pixels of a cell to the pixels of a character pattern. Each cache test
 * first calls glyph_cache_reset, as the image size follows from the cell size given there: 12 x 10
 * makes the 120 bytes of the buffers. Puts, gets and discards then work on that one cache object,
 * and a get that returns false tells of an empty slot, a bad code or a short buffer. The map tests
 * need no cache; they compare computed maps with written-out tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/glyph_cache.h"
#include "display/glyph_maps.h"

namespace zeti {
namespace {

// The size comes from the cache, so call this after the reset whose cell size the image is to
// have.
std::vector<uint8_t> image_of(const GlyphCache& cache, uint8_t fill) {
  return std::vector<uint8_t>(glyph_image_bytes(cache), fill);
}

TEST(GlyphCache, KeepsACopyPerCode) {
  GlyphCache cache;
  glyph_cache_reset(cache, 12, 10);
  std::vector<uint8_t> out(120, 0xEE);
  EXPECT_FALSE(glyph_get(cache, 65, out));
  EXPECT_EQ(out[0], 0xEE);  // an empty slot leaves the destination alone

  std::vector<uint8_t> a = image_of(cache, 1);
  // 119 is the last byte of a 12 x 10 image; with byte 0 it brackets the whole copy.
  a[119] = 15;
  ASSERT_TRUE(glyph_put(cache, 65, a));
  a[0] = 7;  // the cache holds its own copy
  ASSERT_TRUE(glyph_get(cache, 65, out));
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[119], 15);
  EXPECT_FALSE(glyph_get(cache, 66, out));

  ASSERT_TRUE(glyph_put(cache, 863, image_of(cache, 2)));
  ASSERT_TRUE(glyph_get(cache, 863, out));
  EXPECT_EQ(out[50], 2);
}

TEST(GlyphCache, RefusesWhatDoesNotFit) {
  GlyphCache cache;
  glyph_cache_reset(cache, 12, 10);
  std::vector<uint8_t> small(119);
  EXPECT_FALSE(glyph_put(cache, 1, small));
  // The image has the right size, so only the code can be refused: 863, accepted above, is the
  // last one that fits.
  EXPECT_FALSE(glyph_put(cache, 864, image_of(cache, 1)));
  ASSERT_TRUE(glyph_put(cache, 1, image_of(cache, 1)));
  // The slot was filled just before, so this refusal comes from the 119-byte destination and not
  // from an empty slot.
  EXPECT_FALSE(glyph_get(cache, 1, small));
  std::vector<uint8_t> out(120);
  EXPECT_FALSE(glyph_get(cache, 864, out));
  EXPECT_FALSE(glyph_get(cache, kCoveredGlyph, out));
}

TEST(GlyphCache, DiscardEmptiesExactlyTheRange) {
  GlyphCache cache;
  glyph_cache_reset(cache, 6, 10);
  for (int code : {640, 641, 700, 734, 735})
    ASSERT_TRUE(glyph_put(cache, code, image_of(cache, 1)));
  std::vector<uint8_t> out(60);
  // The second number is a count: 641 + 94 = 735, so 734 is the last code emptied, while 640 and
  // 735 are the neighbours that must survive.
  glyph_discard(cache, 641, 94);  // a DRCS set cleared
  EXPECT_TRUE(glyph_get(cache, 640, out));
  EXPECT_FALSE(glyph_get(cache, 641, out));
  EXPECT_FALSE(glyph_get(cache, 700, out));
  EXPECT_FALSE(glyph_get(cache, 734, out));
  EXPECT_TRUE(glyph_get(cache, 735, out));

  glyph_discard(cache, 700, 10000);  // clipped at the end of the cache
  // Codes -5 to -3 lie wholly before the first slot, so nothing is emptied.
  glyph_discard(cache, -5, 3);
  EXPECT_TRUE(glyph_get(cache, 640, out));
  glyph_discard(cache, 0, kGlyphCacheSlots);
  EXPECT_FALSE(glyph_get(cache, 640, out));
  EXPECT_FALSE(glyph_get(cache, 735, out));
}

TEST(GlyphCache, ResetToANewSizeEmptiesIt) {
  GlyphCache cache;
  glyph_cache_reset(cache, 12, 10);
  ASSERT_TRUE(glyph_put(cache, 65, image_of(cache, 1)));
  glyph_cache_reset(cache, 24, 24);
  std::vector<uint8_t> out(576);
  EXPECT_FALSE(glyph_get(cache, 65, out));
  // image_of now makes 24 * 24 = 576 bytes, and the emptied slot takes them.
  EXPECT_TRUE(glyph_put(cache, 65, image_of(cache, 1)));
}

// The tables agree with integer division over a 12 x 12 pattern: column is x * 12 / width, row20
// is y * 12 / height and row24 is y * 10 / height + 1. At 12 x 10, y = 5 gives row20 6, skipping
// pattern row 5; at height 12, y = 1 gives row24 0 + 1 = 1, repeating the row.
struct MapCase {
  int width, height;
  std::vector<uint8_t> column, row24, row20;
};

TEST(GlyphMaps, MapPixelsOntoTheCharacterPattern) {
  const MapCase cases[] = {
      {12,
       10,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
      {6,
       12,
       {0, 2, 4, 6, 8, 10},
       {1, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {1, 1, {0}, {1}, {0}},
  };
  for (const MapCase& c : cases) {
    GlyphMaps maps;
    glyph_maps_compute(maps, c.width, c.height);
    EXPECT_EQ(maps.column, c.column) << c.width << "x" << c.height;
    EXPECT_EQ(maps.row24, c.row24) << c.width << "x" << c.height;
    EXPECT_EQ(maps.row20, c.row20) << c.width << "x" << c.height;
  }
}

TEST(GlyphMaps, LargeCellsRepeatPatternPixels) {
  GlyphMaps maps;
  glyph_maps_compute(maps, 24, 24);
  ASSERT_EQ(maps.column.size(), 24u);
  for (int x = 0; x < 24; ++x) EXPECT_EQ(maps.column[x], x / 2);
  EXPECT_EQ(maps.row24.front(), 1);
  EXPECT_EQ(maps.row24.back(), 10);  // pattern rows 0 and 11 are never shown
  EXPECT_EQ(maps.row20.back(), 11);
  // Recomputing for a smaller cell leaves no stale entries.
  glyph_maps_compute(maps, 8, 8);
  EXPECT_EQ(maps.column.size(), 8u);
  EXPECT_EQ(maps.row24.size(), 8u);
  EXPECT_EQ(maps.column.back(), 10);
}

}  // namespace
}  // namespace zeti
