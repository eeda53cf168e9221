// Letters for small cells from hand-drawn bitmap fonts (the X11 misc-fixed faces,
// PCF files read through FreeType). Outline letters squeezed into ten rows or less
// lose what tells them apart ("z" and "=", "0" and "8", the dots of an umlaut); a
// face drawn pixel by pixel for that height keeps it.
#pragma once

#include <string>
#include <vector>

#include "cell_bitmap.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace mkfonts {

struct BitmapStrike {
  FT_FaceRec_* face = nullptr;
  int width = 0, height = 0;  // the face's character cell
  int ascent = 0;             // pixel rows above the baseline
};

struct BitmapFonts {
  FT_LibraryRec_* library = nullptr;
  std::vector<BitmapStrike> strikes;
};

// Cells up to this height take their letters from a strike.
constexpr int kBitmapMaxHeight = 12;

// Opens the misc-fixed faces of `dir` (5x7 to 6x12).
bool bitmap_open(BitmapFonts& fonts, const std::string& dir, std::string& error);
void bitmap_close(BitmapFonts& fonts);

// Draws ch into the cell from the tallest strike that fits it, centred, twice as
// wide when the cell has room for that. False when the cell is taller than
// kBitmapMaxHeight, no strike fits or the strike lacks the character.
bool bitmap_letter(const BitmapFonts& fonts, char32_t ch, CellBitmap& cell);

}  // namespace mkfonts
