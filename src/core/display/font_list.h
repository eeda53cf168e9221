// The page fonts: one bitmap font file per character-cell size, 28 sizes in a fixed
// table, and the 8 x 8 text font of the picture viewer.
//
// Font file format: no header; the glyphs of GlyphCodes 0 to 639 in order, each
// `height` rows of `bytes_per_row` bytes, so glyph g starts at g x bytes_per_row x
// height. In a row the most significant bit of the first byte is the leftmost
// pixel; a set bit is foreground; bits beyond the width are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zeti {

struct FontListEntry {
  bool enabled;
  uint8_t bytes_per_row;
  uint8_t width;   // cell pixel width
  uint8_t height;  // cell pixel height
  char file[13];   // e.g. "CPT12X10.FNT", NUL-terminated
};

constexpr int kFontCount = 28;
constexpr int kStartFontIndex = 14;  // 12 x 10
constexpr int kFontGlyphCount = 640;
extern const std::array<FontListEntry, kFontCount> kFontList;

// Bytes of one glyph and of a whole font file of the entry.
constexpr size_t font_glyph_bytes(const FontListEntry& e) {
  return static_cast<size_t>(e.bytes_per_row) * e.height;
}
constexpr size_t font_file_bytes(const FontListEntry& e) {
  return font_glyph_bytes(e) * kFontGlyphCount;
}

// The text font for pictures: 256 glyphs of 8 x 8 pixels, code page 437, one byte
// per row.
constexpr char kTextFontFile[] = "ASC08X08.FNT";
constexpr int kTextFontGlyphs = 256;
constexpr size_t kTextFontBytes = kTextFontGlyphs * 8;

}  // namespace zeti
