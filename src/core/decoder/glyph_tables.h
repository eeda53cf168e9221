// The fixed glyph layout: which glyph each byte of each character set shows, the
// diacritic composition table and the glyph-to-text table (code page 437).
#pragma once

#include <array>
#include <cstdint>

#include "decoder/page_cell.h"

namespace zeti {

// Glyphs of bytes 0x20-0x7F (index byte - 0x20) for the set codes 0-4 and 8.
using GlyphColumnTable = std::array<GlyphCode, 96>;
extern const GlyphColumnTable kGlyphTablePrimary;
extern const GlyphColumnTable kGlyphTableMosaic;
extern const GlyphColumnTable kGlyphTableSupplementary;
extern const GlyphColumnTable kGlyphTableThird;
extern const GlyphColumnTable kGlyphTableSerialMosaic;
extern const GlyphColumnTable kGlyphTableDrcs;

// The VT100 set, indexed by the whole byte; the decoder keeps a copy whose national
// positions 5/B-5/D and 7/B-7/E are switched.
using Vt100GlyphTable = std::array<GlyphCode, 256>;
extern const Vt100GlyphTable kVt100GlyphTable;

// composition_table[index][diacritic]; index 0 is the blank, 1-38 the letters of
// kCompositionLetters.
extern const GlyphCode kCompositionTable[39][16];
extern const char kCompositionLetters[39];  // "ACDE...yz" with the NUL

// One code page 437 byte per glyph 0-863, for reading page text.
extern const std::array<uint8_t, 864> kGlyphText;

// The table of each set code 0-15; 5 (VT100) has its own, 6 and 7 and the undefined
// designations 9-15 resolve like the primary set.
extern const std::array<const GlyphColumnTable*, 16> kGlyphTableOfSet;

// Glyph of a byte 0x20-0x7F in set codes 0-4 and 8-15; other bytes give the
// substitute glyph.
inline GlyphCode glyph_for_code(CharSetCode set, uint8_t code) {
  if (code < 0x20 || code > 0x7F) return kSubstituteGlyph;
  return (*kGlyphTableOfSet[set & 15])[code - 0x20];
}

// Glyph of a base byte with a non-spacing diacritic (set code 0).
GlyphCode compose_glyph(uint8_t base, uint8_t diacritic);

}  // namespace zeti
