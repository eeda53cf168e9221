// The page fonts: one bitmap font file per character-cell size, 28 sizes in a fixed
// table, larger sizes beyond it for large and high-density screens, and the 8 x 8
// text font of the picture viewer.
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

// The largest cell of the list (24 x 24, the last entry); its page is the largest
// page the list can show.
constexpr int kLargestListFont = kFontCount - 1;

// Sizes beyond the list, up to 48 x 48 (and 30 x 50), in the list's shapes: square,
// wider (as 12 x 10) and taller (as 6 x 10 and 12 x 24). They are taken only for
// windows larger than the page at the list's largest cell. Their indices follow the
// list's: kFontCount + i.
constexpr int kLargeFontCount = 20;
extern const std::array<FontListEntry, kLargeFontCount> kLargeFontList;
constexpr int kAllFontCount = kFontCount + kLargeFontCount;

// The entry of an index of either table, 0 to kAllFontCount - 1.
const FontListEntry& font_entry(int index);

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
