/*
 * Precomputes by integer scaling which pattern column or row each cell pixel falls in, so drawing
 * needs only a lookup.
 */
#include "display/glyph_maps.h"

namespace zeti {

void glyph_maps_compute(GlyphMaps& maps, int width, int height) {
  maps.width = width > 0 ? width : 0;
  maps.height = height > 0 ? height : 0;
  maps.column.resize(maps.width);
  maps.row24.resize(maps.height);
  maps.row20.resize(maps.height);
  for (int x = 0; x < maps.width; ++x) maps.column[x] = static_cast<uint8_t>(x * 12 / maps.width);
  for (int y = 0; y < maps.height; ++y) {
    // At height 20, y = 0 gives row 1 and y = 19 gives 9 + 1 = 10.
    maps.row24[y] = static_cast<uint8_t>(y * 10 / maps.height + 1);
    maps.row20[y] = static_cast<uint8_t>(y * 12 / maps.height);
  }
}

}  // namespace zeti
