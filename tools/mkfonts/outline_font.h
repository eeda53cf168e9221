// Letters from the outline font, rendered to fill a videotex character cell: per
// cell size a baseline and a cap height are chosen so that descenders fit below the
// baseline; letters whose accents or descenders would leave the cell are squeezed
// vertically about the baseline until they fit. Cells smaller than 5 x 7 are
// rendered larger and reduced by pixel coverage.
#pragma once

#include <string>

#include "cell_bitmap.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace mkfonts {

struct OutlineFont {
  FT_LibraryRec_* library = nullptr;
  FT_FaceRec_* face = nullptr;      // the monospaced font
  FT_FaceRec_* fallback = nullptr;  // for the few characters the first one lacks
  // Design units of the monospaced face.
  long units_per_em = 0;
  long advance = 0;     // the one advance width of every character
  long cap_height = 0;  // top of 'H'
  long descent = 0;     // depth of the deepest of "gjpqy", positive
};

bool outline_open(OutlineFont& font, const std::string& path, const std::string& fallback_path,
                  std::string& error);
void outline_close(OutlineFont& font);

// True when one of the faces has the character.
bool outline_has(const OutlineFont& font, char32_t ch);

// Renders ch into the whole cell as a letter of the page font.
bool render_letter(const OutlineFont& font, char32_t ch, CellBitmap& cell);

// Renders ch scaled to fit into the rectangle [x, x+w) x [y, y+h) of the cell,
// centred there (key cap symbols).
bool render_fitted(const OutlineFont& font, char32_t ch, CellBitmap& cell, int x, int y, int w,
                   int h);

}  // namespace mkfonts
