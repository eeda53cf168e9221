// The snapshot: the page as the page window shows it, without its margins, as a
// paletted picture of the page's 32 colours (equal colours merged).
#pragma once

#include "decoder/decoder.h"
#include "display/page_layout.h"
#include "picture/picture.h"

namespace zeti {

// Character cells of the page: columns and rows from the first ones given.
struct CellSelection {
  int column = 0, row = 0;
  int columns = 0, rows = 0;
};

// Pixel value 8 stands for the row's background and becomes that row's background
// colour; a row whose background is 8 itself, and every row in VT100 mode or with the
// attribute display off, shows colour 0 there, as on screen. False (and no picture)
// when the page has no pixels yet. With `cells` only those cells (clipped to the page)
// are taken, a picture of their columns x cell width by rows x cell height; false when
// none of them is on the page.
bool picture_from_page(Picture& picture, const Decoder& d, const DisplayGeometry& g,
                       const CellSelection* cells = nullptr);

}  // namespace zeti
