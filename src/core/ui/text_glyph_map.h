// The glyph a button shows for a byte of its text: the videotex key symbols for some
// control bytes, a blank for the other control bytes, the primary set for 0x20 to
// 0x7F, and glyphs 512 + (byte - 0x80) for the upper half.
#pragma once

#include <cstdint>

#include "decoder/page_cell.h"

namespace zeti {

GlyphCode text_glyph_map(uint8_t byte);

}  // namespace zeti
