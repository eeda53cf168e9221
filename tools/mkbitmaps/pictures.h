// The program's bitmaps and icons: the glyph atlas rendered from the 12 x 12 page
// font, and the small pixel-art images of buttons, check boxes, radio buttons,
// status lamps, toolbar buttons and window icons.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "page_font.h"

namespace mkbitmaps {

struct Fonts {
  PageFont cell12;  // 12 x 12: the atlas and the videotex key symbols
  PageFont cell6;   // 6 x 10: short labels
  PageFont cell5;   // 5 x 7: four-letter labels
  PageFont cell8;   // 8 x 8
  PageFont cell24;  // 24 x 24: the program icon's letter
};

struct Picture {
  std::string file;  // e.g. "B4005.BMP"
  std::vector<uint8_t> bytes;
};

// The program icon, 32 x 32; kGrey is its transparent background.
Canvas program_icon(const PageFont& f24);

// Every picture file the resource script includes.
std::vector<Picture> make_pictures(const Fonts& fonts);

}  // namespace mkbitmaps
