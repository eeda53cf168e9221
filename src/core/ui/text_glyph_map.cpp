/*
 * Maps a byte to its glyph by cases tried in order, single control bytes first, then whole ranges.
 */
#include "ui/text_glyph_map.h"

#include "decoder/glyph_tables.h"

namespace zeti {

GlyphCode text_glyph_map(uint8_t byte) {
  switch (byte) {
    case 0x08: return 368;  // the key symbols
    case 0x09: return 369;
    case 0x0A: return 370;
    case 0x0B: return 371;
    case 0x0D: return 372;
    case 0x13: return 374;  // INI
    case 0x1A: return 376;  // DCT
    case 0x1C: return 375;  // TER
    case 0x1E: return 373;
    default: break;
  }
  if (byte < 0x20) return kBlankGlyph;
  if (byte < 0x80) return kGlyphTablePrimary[byte - 0x20];
  // For example, 0xE4 gives 512 + 100 = 612.
  return GlyphCode(512 + (byte - 0x80));
}

}  // namespace zeti
