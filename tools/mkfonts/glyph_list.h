// The glyph list: for every glyph code of a page font, what its picture shows.
// One line per glyph code, tab-separated: code, Unicode character ("U+XXXX" or "-"),
// draw rule ("font", "blank", "unknown", "mosaic2x3:BITS", "graphic:NAME"),
// the table positions that lead to it, and a note. Filled graphics carry their
// outline in the note as "fill (x,y)(x,y)..." in fractions of the cell, y downwards.
#pragma once

#include <string>
#include <vector>

namespace mkfonts {

enum class DrawRule { Blank, Font, Mosaic, Graphic };

struct FillPoint {
  int x_num, x_den, y_num, y_den;  // the fractions x_num/x_den, y_num/y_den of the cell
};

struct GlyphSpec {
  int code = 0;
  char32_t character = 0;  // 0 when the list gives none
  DrawRule rule = DrawRule::Blank;
  int mosaic_bits = 0;  // bit 0 top left, 1 top right, 2 middle left, ... 5 bottom right
  std::string graphic;  // the NAME of "graphic:NAME"
  std::vector<FillPoint> fill;
};

// Reads the list; every code 0 to count-1 must appear exactly once.
bool read_glyph_list(const std::string& path, int count, std::vector<GlyphSpec>& out,
                     std::string& error);

}  // namespace mkfonts
