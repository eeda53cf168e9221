// Expanding a glyph of the loaded font into a one-byte-per-pixel image.
#pragma once

#include <cstdint>
#include <span>

#include "decoder/page_cell.h"
#include "display/font_state.h"

namespace zeti {

// Writes width x height bytes, 0 or 1, rows top to bottom, the leftmost pixel of a
// row from bit 7 of its first byte. False for a code beyond the font's glyphs or a
// destination smaller than one image.
bool glyph_expand(const LoadedFont& font, GlyphCode code, std::span<uint8_t> destination);

}  // namespace zeti
