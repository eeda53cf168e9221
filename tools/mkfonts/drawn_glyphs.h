// Glyphs the generator draws itself rather than taking from the outline font: block
// mosaics, filled graphics, lines and box drawings, shades, the substitute box and
// the key symbols. Everything that reaches a cell edge reaches it on the same pixel
// rows and columns at every size, so neighbouring cells join without gaps.
#pragma once

#include <string>

#include "cell_bitmap.h"
#include "glyph_list.h"

namespace mkfonts {

struct OutlineFont;

// The sixths of a 2x3 mosaic: columns [0, W/2) and [W/2, W), rows [0, H/3),
// [H/3, 2H/3) and [2H/3, H). These are the boundaries the renderer's separated
// mosaics cut along.
void draw_mosaic(CellBitmap& cell, int bits);

// Draws a "graphic:NAME" glyph; false when the name is unknown. The outline font
// supplies the symbols inside the key caps and the substitute box.
bool draw_graphic(CellBitmap& cell, const GlyphSpec& spec, const OutlineFont& font);

}  // namespace mkfonts
