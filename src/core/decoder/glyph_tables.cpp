/*
 * Maps received character bytes to glyph numbers through constant tables. The builder functions
 * fill one table per character set, indexed by byte - 0x20 except for the VT100 table, which takes
 * the whole byte. kGlyphTableOfSet turns a set code into a pointer to its table, which
 * glyph_for_code in the header follows. Letters with a diacritic go another way: compose_glyph
 * finds the letter's row through kCompositionRow and reads the glyph from kCompositionTable. The
 * letter list and the rows of that table must therefore stay in the same order.
 */
#include "decoder/glyph_tables.h"

#include <array>

namespace zeti {

namespace {

// Each row: the sixteen positions x/0 to x/F of one column.
constexpr GlyphColumnTable make_primary() {
  // Most positions hold their own byte value, so 4/1 gives 65. The exceptions, such as 2/3 giving
  // 95 or 5/B giving 363, are inherited by the serial mosaic and VT100 tables, which start from
  // this one.
  return {{
      32,  33,  34,  95,  296, 289, 319, 39,  40,  41,  42,  344, 44,  45,  46,  47,   // 2/x
      48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  345, 346, 347, 63,   // 3/x
      320, 65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,   // 4/x
      80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  363, 364, 365, 366, 367,  // 5/x
      321, 97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,  // 6/x
      112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 379, 380, 381, 382, 383,  // 7/x
  }};
}

constexpr GlyphColumnTable make_mosaic() {
  GlyphColumnTable t{};
  // The run covers glyphs 416-511. The two assignments below must follow it, because they replace
  // 462 and 478 at 4/E and 5/E.
  for (int i = 0; i < 96; ++i) t[i] = static_cast<GlyphCode>(416 + i);
  t[0x4E - 0x20] = 342;
  t[0x5E - 0x20] = 343;
  return t;
}

constexpr GlyphColumnTable make_supplementary() {
  // Positions without a glyph hold 64, the substitute. put_graphic keeps 4/0 to 4/F as a pending
  // diacritic and writes no cell for them, so column 4 only matters to callers that look a byte up
  // directly.
  return {{
      288, 94,  290, 291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303,  // 2/x
      304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 127,  // 3/x
      64,  321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 64,  333, 334, 335,  // 4/x
      336, 337, 338, 339, 340, 341, 64,  64,  64,  64,  64,  64,  348, 349, 350, 351,  // 5/x
      352, 1,   226, 35,  228, 64,  230, 231, 232, 10,  7,   43,  236, 237, 238, 239,  // 6/x
      240, 17,  242, 243, 244, 361, 38,  247, 248, 26,  11,  126, 252, 253, 254, 383,  // 7/x
  }};
}

constexpr GlyphColumnTable make_third() {
  GlyphColumnTable t{};
  // The substitute goes in first, so the gaps the runs below leave (2/1 to 3/F, 5/F, 6/E, 6/F and
  // 7/E) show it and not glyph 0, which is a real glyph in the composition table.
  for (auto& g : t) g = kSubstituteGlyph;
  t[0] = 288;                                                                         // 2/0
  for (int i = 0; i < 16; ++i) t[0x40 - 0x20 + i] = static_cast<GlyphCode>(256 + i);  // 4/x
  for (int i = 0; i < 15; ++i) t[0x50 - 0x20 + i] = static_cast<GlyphCode>(272 + i);  // 5/0-5/E
  for (int i = 0; i < 14; ++i) t[0x60 - 0x20 + i] = static_cast<GlyphCode>(384 + i);  // 6/0-6/D
  for (int i = 0; i < 14; ++i) t[0x70 - 0x20 + i] = static_cast<GlyphCode>(400 + i);  // 7/0-7/D
  t[0x7F - 0x20] = 383;
  return t;
}

constexpr GlyphColumnTable make_serial_mosaic() {
  // Columns 4 and 5 keep their primary glyphs, so capitals stay text among mosaics: 0x41 gives 65,
  // while 0x61 gives 481. The replaced columns hold the same glyphs as in make_mosaic.
  GlyphColumnTable t = make_primary();
  for (int i = 0; i < 32; ++i) t[i] = static_cast<GlyphCode>(416 + i);       // columns 2, 3
  for (int i = 0; i < 32; ++i) t[64 + i] = static_cast<GlyphCode>(480 + i);  // columns 6, 7
  return t;
}

constexpr GlyphColumnTable make_drcs() {
  GlyphColumnTable t{};
  t[0] = kBlankGlyph;
  // The first and last positions are left out, as they show fixed glyphs: 0x21 gives 641 and 0x7E
  // gives 734, but 0x20 is the blank and 0x7F is 383.
  for (int i = 1; i < 95; ++i) t[i] = static_cast<GlyphCode>(kFirstDrcsGlyph + i);
  t[95] = 383;
  return t;
}

constexpr Vt100GlyphTable make_vt100() {
  Vt100GlyphTable t{};
  GlyphColumnTable p = make_primary();
  for (int b = 0; b < 0x20; ++b) t[b] = kSubstituteGlyph;
  // The primary table has no entries for control bytes, hence the shift by 0x20 and the separate
  // fill above.
  for (int b = 0x20; b < 0x80; ++b) t[b] = p[b - 0x20];
  // These seven positions go back to their own byte values, where the primary table has 363-365
  // and 379-382. They are the ones the decoder switches in its copy for national variants.
  t[0x5B] = 91;
  t[0x5C] = 92;
  t[0x5D] = 93;
  t[0x7B] = 123;
  t[0x7C] = 124;
  t[0x7D] = 125;
  t[0x7E] = 126;
  // The upper half takes glyphs 512-639, ending just below kFirstDrcsGlyph.
  for (int b = 0x80; b < 0x100; ++b) t[b] = static_cast<GlyphCode>(512 + b - 0x80);
  return t;
}

}  // namespace

// The builders are constexpr and take no arguments, so these tables are initialised statically and
// can be read by initialisers in other source files.
const GlyphColumnTable kGlyphTablePrimary = make_primary();
const GlyphColumnTable kGlyphTableMosaic = make_mosaic();
const GlyphColumnTable kGlyphTableSupplementary = make_supplementary();
const GlyphColumnTable kGlyphTableThird = make_third();
const GlyphColumnTable kGlyphTableSerialMosaic = make_serial_mosaic();
const GlyphColumnTable kGlyphTableDrcs = make_drcs();
const Vt100GlyphTable kVt100GlyphTable = make_vt100();

// Sixteen entries match the `set & 15` in glyph_for_code, so no set code can index past the end or
// meet a null pointer. The VT100 table has another type and size and cannot stand here, so code 5
// points to the primary table.
const std::array<const GlyphColumnTable*, 16> kGlyphTableOfSet = {
    &kGlyphTablePrimary,      &kGlyphTableMosaic,  &kGlyphTableSupplementary, &kGlyphTableThird,
    &kGlyphTableSerialMosaic, &kGlyphTablePrimary, &kGlyphTablePrimary,       &kGlyphTablePrimary,
    &kGlyphTableDrcs,         &kGlyphTablePrimary, &kGlyphTablePrimary,       &kGlyphTablePrimary,
    &kGlyphTablePrimary,      &kGlyphTablePrimary, &kGlyphTablePrimary,       &kGlyphTablePrimary,
};

// Letter i belongs to row i + 1 of kCompositionTable, as row 0 is the blank: 'A' has row 1 and
// 'a', at index 19, row 20. Adding a letter means adding its row at the same place and changing
// the sizes here, in the header and in composition_rows. Where a letter has no glyph for a
// diacritic, its row repeats the plain letter, as K does with 75 everywhere but column 11.
constexpr char kCompositionLetters[39] = "ACDEGHIJKLNORSTUWYZacdeghijklnorstuwyz";

// Columns: the diacritic 0 (base letter) to 15.
const GlyphCode kCompositionTable[39][16] = {
    {32, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 335},   // blank
    {65, 0, 208, 9, 255, 139, 161, 65, 91, 91, 14, 65, 65, 65, 170, 161},              // A
    {67, 67, 4, 132, 67, 67, 199, 162, 67, 67, 67, 15, 67, 67, 67, 199},               // C
    {68, 68, 68, 68, 68, 68, 353, 68, 68, 68, 68, 68, 68, 68, 68, 353},                // D
    {69, 2, 5, 200, 69, 140, 201, 163, 235, 235, 69, 69, 69, 69, 171, 201},            // E
    {71, 71, 71, 133, 71, 71, 207, 164, 71, 71, 71, 229, 71, 71, 71, 207},             // G
    {72, 72, 72, 134, 72, 228, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72},                // H
    {73, 195, 6, 12, 233, 141, 73, 165, 196, 196, 73, 73, 73, 73, 172, 73},            // I
    {74, 74, 74, 135, 74, 74, 74, 74, 74, 74, 74, 74, 74, 74, 74, 74},                 // J
    {75, 75, 75, 75, 75, 75, 75, 75, 75, 75, 75, 166, 75, 75, 75, 75},                 // K
    {76, 76, 192, 76, 76, 76, 354, 76, 76, 76, 76, 167, 76, 76, 76, 354},              // L
    {78, 78, 129, 78, 13, 78, 203, 78, 78, 78, 78, 168, 78, 78, 78, 203},              // N
    {79, 224, 211, 202, 246, 142, 79, 79, 92, 92, 79, 79, 79, 197, 79, 79},            // O
    {82, 82, 193, 82, 82, 82, 204, 82, 82, 82, 82, 169, 82, 82, 82, 204},              // R
    {83, 83, 130, 136, 83, 83, 205, 83, 83, 83, 83, 174, 83, 83, 83, 205},             // S
    {84, 84, 84, 84, 84, 84, 355, 84, 84, 84, 84, 175, 84, 84, 84, 355},               // T
    {85, 3, 8, 227, 234, 143, 225, 85, 93, 93, 206, 85, 85, 198, 173, 225},            // U
    {87, 87, 87, 137, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87},                 // W
    {89, 89, 194, 138, 89, 89, 89, 89, 356, 356, 89, 89, 89, 89, 89, 89},              // Y
    {90, 90, 131, 90, 90, 90, 358, 357, 90, 90, 90, 90, 90, 90, 90, 358},              // Z
    {97, 16, 20, 25, 36, 155, 177, 97, 123, 123, 30, 97, 97, 97, 186, 177},            // a
    {99, 99, 128, 148, 99, 99, 215, 178, 99, 99, 99, 31, 99, 99, 99, 215},             // c
    {100, 100, 216, 100, 100, 242, 100, 100, 100, 100, 100, 100, 100, 100, 100, 216},  // d
    {101, 18, 21, 27, 101, 156, 217, 179, 62, 62, 101, 101, 101, 101, 187, 217},       // e
    {103, 103, 245, 149, 103, 103, 96, 180, 103, 103, 103, 103, 103, 103, 103, 96},    // g
    {104, 104, 104, 150, 104, 244, 104, 104, 104, 104, 104, 104, 104, 104, 104, 104},  // h
    {105, 60, 22, 28, 249, 157, 105, 105, 212, 212, 105, 105, 105, 105, 188, 105},     // i
    {106, 106, 106, 151, 106, 106, 106, 106, 106, 106, 106, 106, 106, 106, 106, 106},  // j
    {107, 107, 107, 107, 107, 107, 107, 107, 107, 107, 107, 182, 107, 107, 107, 107},  // k
    {108, 108, 144, 108, 108, 108, 359, 108, 108, 108, 108, 183, 108, 108, 108, 359},  // l
    {110, 239, 145, 110, 29, 110, 219, 110, 110, 110, 110, 184, 110, 110, 110, 219},   // n
    {111, 61, 23, 218, 37, 158, 111, 111, 124, 124, 111, 111, 111, 213, 111, 111},     // o
    {114, 114, 209, 114, 114, 114, 220, 114, 114, 114, 114, 185, 114, 114, 114, 220},  // r
    {115, 115, 146, 152, 115, 115, 221, 115, 115, 115, 115, 190, 115, 115, 115, 221},  // s
    {116, 116, 116, 116, 116, 116, 360, 116, 116, 116, 116, 191, 116, 116, 116, 360},  // t
    {117, 19, 24, 176, 250, 159, 241, 117, 125, 125, 222, 117, 117, 214, 189, 241},    // u
    {119, 119, 119, 153, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119, 119},  // w
    {121, 121, 210, 154, 121, 121, 121, 121, 251, 251, 121, 121, 121, 121, 121, 121},  // y
    {122, 122, 147, 122, 122, 122, 223, 181, 122, 122, 122, 122, 122, 122, 122, 223},  // z
};

}  // namespace zeti

namespace zeti {

namespace {

// The row of each letter in the composition table (0: no composition), by byte.
constexpr std::array<uint8_t, 128> composition_rows() {
  std::array<uint8_t, 128> rows{};
  // The bound of 38 leaves out the closing NUL. Bytes that are not in the list keep row 0.
  for (int i = 0; i < 38; ++i) rows[static_cast<uint8_t>(kCompositionLetters[i])] = i + 1;
  return rows;
}
constexpr std::array<uint8_t, 128> kCompositionRow = composition_rows();

}  // namespace

// For 'e' with diacritic 2, row 23 and column 2 give glyph 21. A base without a row, such as 'B'
// or a byte from 128 up, gives the diacritic alone, 322 for diacritic 2, and with diacritic 0 the
// blank instead of the base character.
GlyphCode compose_glyph(uint8_t base, uint8_t diacritic) {
  // The test on base guards the 128-entry row table, and the mask keeps the column within 0-15.
  return kCompositionTable[base < 128 ? kCompositionRow[base] : 0][diacritic & 15];
}
}  // namespace zeti
