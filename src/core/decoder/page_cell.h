// One character cell of the page: what the decoder wrote and what the renderer drew.
// The same 16-byte record is the cell, the drawn copy of the cell and the decoder's
// attribute template.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeti {

using GlyphCode = uint16_t;
using CharSetCode = uint8_t;

constexpr GlyphCode kSubstituteGlyph = 64;  // every undefined code position
constexpr GlyphCode kBlankGlyph = 32;
constexpr GlyphCode kFirstDrcsGlyph = 640;  // 640 + (byte - 0x20)
constexpr GlyphCode kFirstUndrawnGlyph = 736;
constexpr GlyphCode kCoveredGlyph = 864;  // in a drawn copy: forces the next redraw

// Character set codes stored per cell.
enum : CharSetCode {
  kSetPrimary = 0,
  kSetMosaic = 1,  // second supplementary set
  kSetSupplementary = 2,
  kSetThird = 3,         // third supplementary set
  kSetSerialMosaic = 4,  // forced while serial mosaic mode is on
  kSetVt100 = 5,
  kSetDrcs = 8,
};

// PageCell::flags
enum : uint8_t {
  kFlagProtected = 0x01,
  kFlagLining = 0x02,
  kFlagConcealed = 0x04,
  kFlagInverted = 0x08,
  kFlagBoxed = 0x10,
  kFlagDrcs4 = 0x40,  // written by the renderer: shows a four-colour DRCS character
};

// PageCell::size and shown_size
enum : uint8_t {
  kSizeNormal = 0,
  kSizeDoubleHeight = 1,  // bit 0
  kSizeDoubleWidth = 2,   // bit 1
  kSizeDouble = 3,
};

// PageCell::flash: bits 0-2 kind, bits 3-5 fast-flash phase, bit 6/7 phase direction.
enum : uint8_t {
  kFlashNormal = 0x01,
  kFlashInverted = 0x02,
  kFlashReduced = 0x04,
  kFlashKindMask = 0x07,
  kFlashPhase1 = 0x08,
  kFlashPhase2 = 0x10,
  kFlashPhase3 = 0x20,
  kFlashIncrement = 0x40,
  kFlashDecrement = 0x80,
  kFlashPhaseMask = 0xF8,
};

struct PageCell {
  uint32_t colour_mask;  // colour-table entries the last rendering used (renderer)
  GlyphCode glyph;       // resolved by commit_cell
  uint8_t code;          // received byte
  CharSetCode char_set;
  uint8_t diacritic;   // 0 none, 1-15
  uint8_t fg;          // colour index 0-31
  uint8_t bg;          // colour index 0-31; 8 is transparent
  uint8_t size;        // requested size
  uint8_t shown_size;  // size after the neighbour rules
  uint8_t flash;
  uint8_t flash_phases;  // renderer: phases in which the cell is repainted
  uint8_t flags;
};
static_assert(sizeof(PageCell) == 16, "PageCell is a 16-byte record");
static_assert(offsetof(PageCell, glyph) == 4 && offsetof(PageCell, code) == 6 &&
                  offsetof(PageCell, char_set) == 7 && offsetof(PageCell, diacritic) == 8,
              "the fields in their order");

constexpr PageCell kDefaultCell = {0x00000180, kBlankGlyph, 0x20, kSetPrimary, 0, 7,
                                   8,          0,           0,    0,           0, 0};

// A cell as its two 8-byte words. The hot paths change a cell through these: a byte
// stored into a cell and read back at once as part of a wider load stalls the processor,
// words stored and loaded whole do not.
struct CellWords {
  uint64_t lo, hi;
};
inline CellWords cell_words(const PageCell& c) {
  CellWords w;
  std::memcpy(&w.lo, &c, 8);
  std::memcpy(&w.hi, reinterpret_cast<const char*>(&c) + 8, 8);
  return w;
}
inline void set_cell_words(PageCell& c, const CellWords& w) {
  std::memcpy(&c, &w.lo, 8);
  std::memcpy(reinterpret_cast<char*>(&c) + 8, &w.hi, 8);
}
// Byte `offset` (0-15) of the record, read from or written into the words.
constexpr int cell_byte_shift(size_t offset) {
  const size_t i = offset & 7;
  return static_cast<int>(std::endian::native == std::endian::little ? i * 8 : (7 - i) * 8);
}
// `bits` at byte `offset` of its word.
constexpr uint64_t cell_bits(size_t offset, uint8_t bits) {
  return uint64_t{bits} << cell_byte_shift(offset);
}
inline uint8_t cell_byte(const CellWords& w, size_t offset) {
  return static_cast<uint8_t>((offset < 8 ? w.lo : w.hi) >> cell_byte_shift(offset));
}
// Each word is named, not picked through a reference: a reference would keep the words
// in memory and bring back the stall.
inline uint64_t with_byte(uint64_t word, int shift, uint8_t value) {
  return (word & ~(uint64_t{0xFF} << shift)) | (uint64_t{value} << shift);
}
inline void set_cell_byte(CellWords& w, size_t offset, uint8_t value) {
  const int shift = cell_byte_shift(offset);
  if (offset < 8)
    w.lo = with_byte(w.lo, shift, value);
  else
    w.hi = with_byte(w.hi, shift, value);
}

// A cell's character in its words: glyph, code and set are bytes of the first word,
// the diacritic is the first byte of the second.
constexpr size_t kGlyphOffset = offsetof(PageCell, glyph);
static_assert(kGlyphOffset + 1 < 8 && offsetof(PageCell, code) < 8 &&
                  offsetof(PageCell, char_set) < 8 && offsetof(PageCell, diacritic) >= 8,
              "the character bytes in their words");
constexpr uint64_t kCharacterBytes =
    cell_bits(kGlyphOffset, 0xFF) | cell_bits(kGlyphOffset + 1, 0xFF) |
    cell_bits(offsetof(PageCell, code), 0xFF) | cell_bits(offsetof(PageCell, char_set), 0xFF);
constexpr int kGlyphShift = cell_byte_shift(kGlyphOffset) < cell_byte_shift(kGlyphOffset + 1)
                                ? cell_byte_shift(kGlyphOffset)
                                : cell_byte_shift(kGlyphOffset + 1);
inline uint64_t character_bits(GlyphCode glyph, uint8_t code, CharSetCode set) {
  return uint64_t{glyph} << kGlyphShift | cell_bits(offsetof(PageCell, code), code) |
         cell_bits(offsetof(PageCell, char_set), set);
}
inline void set_cell_glyph(CellWords& w, GlyphCode glyph) {
  w.lo = (w.lo & ~(uint64_t{0xFFFF} << kGlyphShift)) | uint64_t{glyph} << kGlyphShift;
}
// The shown size made the requested one.
inline void show_requested_size(PageCell& c) {
  CellWords w = cell_words(c);
  set_cell_byte(w, offsetof(PageCell, shown_size), cell_byte(w, offsetof(PageCell, size)));
  set_cell_words(c, w);
}
// The character (from character_bits) written into the words, without a diacritic.
inline void set_cell_character(CellWords& w, uint64_t character) {
  w.lo = (w.lo & ~kCharacterBytes) | character;
  w.hi &= ~cell_bits(offsetof(PageCell, diacritic), 0xFF);
}
// The character bytes of character_bits as they lie in the record: four bytes from
// kGlyphOffset.
using CellCharacter = uint32_t;
inline CellCharacter cell_character(uint64_t character) {
  CellCharacter bytes;
  std::memcpy(&bytes, reinterpret_cast<const char*>(&character) + kGlyphOffset, 4);
  return bytes;
}
inline uint64_t character_bits(CellCharacter bytes) {
  uint64_t character = 0;
  std::memcpy(reinterpret_cast<char*>(&character) + kGlyphOffset, &bytes, 4);
  return character;
}

// Copying and filling rows of cells, four cells a step: a row is at most 128 cells,
// where a string instruction or a call to memcpy costs more than the copy itself.
#if defined(__SSE2__)
inline void copy_cells(PageCell* to, const PageCell* from, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 1));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 2));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 1), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 2), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 3), e);
  }
  for (; i < count; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
}
inline void fill_cells(PageCell* to, const PageCell& value, size_t count) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&value));
  auto* const cells = reinterpret_cast<__m128i*>(to);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    _mm_storeu_si128(cells + i, v);
    _mm_storeu_si128(cells + i + 1, v);
    _mm_storeu_si128(cells + i + 2, v);
    _mm_storeu_si128(cells + i + 3, v);
  }
  for (; i < count; ++i) _mm_storeu_si128(cells + i, v);
}
#else
inline void copy_cells(PageCell* to, const PageCell* from, size_t count) {
  std::memcpy(to, from, count * sizeof(PageCell));
}
inline void fill_cells(PageCell* to, const PageCell& value, size_t count) {
  for (size_t i = 0; i < count; ++i) to[i] = value;
}
#endif

inline bool cells_equal(const PageCell& a, const PageCell& b) {
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, &a, 8);
  std::memcpy(&a1, reinterpret_cast<const char*>(&a) + 8, 8);
  std::memcpy(&b0, &b, 8);
  std::memcpy(&b1, reinterpret_cast<const char*>(&b) + 8, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

}  // namespace zeti
