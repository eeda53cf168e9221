// Pixel-to-pattern maps of the current cell size, for drawing DRCS characters and
// separated mosaics: the CEPT character pattern is 12 columns by 10 rows in
// 24-row formats (rows 1 to 10 of the 12 stored rows are shown) and 12 by 12 in
// 20-row formats. Recomputed whenever the cell size changes.
#pragma once

#include <cstdint>
#include <vector>

namespace zeti {

struct GlyphMaps {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> column;  // per pixel column x: x * 12 / width (0-11)
  std::vector<uint8_t> row24;   // per pixel row y: y * 10 / height + 1 (1-10)
  std::vector<uint8_t> row20;   // per pixel row y: y * 12 / height (0-11)
};

void glyph_maps_compute(GlyphMaps& maps, int width, int height);

}  // namespace zeti
