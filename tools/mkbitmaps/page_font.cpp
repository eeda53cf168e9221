/*
 * Loads a font file into memory and answers single pixel queries on it; glyph drawing asks for
 * each pixel of the cell, and text drawing places glyphs one cell width apart.
 */
#include "page_font.h"

#include <fstream>
#include <iterator>

namespace mkbitmaps {

constexpr int kGlyphs = 640;

bool page_font_read(const std::string& path, int width, int height, PageFont& font) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  font.bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  font.width = width;
  font.height = height;
  // For a 12 x 12 cell this asks for 2 * 12 * 640 = 15360 bytes; a longer file is accepted.
  return font.bytes.size() >= size_t((width + 7) / 8 * height * kGlyphs);
}

bool page_font_pixel(const PageFont& font, int glyph, int x, int y) {
  int row_bytes = (font.width + 7) / 8;
  size_t at = size_t((glyph * font.height + y) * row_bytes + x / 8);
  // Glyphs out of range read as blank. Within a row, x = 9 tests mask 0x40 of the second byte.
  return glyph >= 0 && glyph < kGlyphs && at < font.bytes.size() &&
         (font.bytes[at] & (0x80 >> (x % 8)));
}

void draw_glyph(Canvas& c, const PageFont& font, int glyph, int x, int y, uint8_t colour) {
  for (int j = 0; j < font.height; ++j)
    for (int i = 0; i < font.width; ++i)
      if (page_font_pixel(font, glyph, i, j)) c.set(x + i, y + j, colour);
}

int draw_text(Canvas& c, const PageFont& font, const std::string& text, int x, int y,
              uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i)
    draw_glyph(c, font, uint8_t(text[i]), x + int(i) * font.width, y, colour);
  return int(text.size()) * font.width;
}

}  // namespace mkbitmaps
