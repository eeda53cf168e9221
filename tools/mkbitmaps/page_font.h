// A page font file read whole: 640 glyphs of `height` rows, each row (width + 7) / 8
// bytes with the leftmost pixel in the most significant bit of the first byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace mkbitmaps {

struct PageFont {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
};

// False when the file is missing or shorter than 640 glyphs of that cell size.
bool page_font_read(const std::string& path, int width, int height, PageFont& font);
bool page_font_pixel(const PageFont& font, int glyph, int x, int y);
// Draws the glyph's set pixels in `colour` with its top left at (x, y).
void draw_glyph(Canvas& c, const PageFont& font, int glyph, int x, int y, uint8_t colour);
// Draws letters, digits and ':' side by side (for these the glyph number is the
// ASCII code); returns the width drawn.
int draw_text(Canvas& c, const PageFont& font, const std::string& text, int x, int y,
              uint8_t colour);

}  // namespace mkbitmaps
