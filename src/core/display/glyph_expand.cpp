/*
 * Unpacks one glyph from the packed font rows into a byte per pixel, after checking that the code,
 * the destination, the row width and the loaded data all suffice.
 */
#include "display/glyph_expand.h"

namespace zeti {

bool glyph_expand(const LoadedFont& font, GlyphCode code, std::span<uint8_t> destination) {
  if (code >= kFontGlyphCount || destination.size() < font.image_bytes) return false;
  if (font.width > font.bytes_per_row * 8) return false;
  if (font.glyphs.size() < (code + 1u) * font.glyph_bytes) return false;
  const uint8_t* row = font.glyphs.data() + code * font.glyph_bytes;
  uint8_t* out = destination.data();
  for (int y = 0; y < font.height; ++y, row += font.bytes_per_row) {
    // Pixel x = 9 is bit 6 of the row's second byte.
    for (int x = 0; x < font.width; ++x) *out++ = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return true;
}

}  // namespace zeti
