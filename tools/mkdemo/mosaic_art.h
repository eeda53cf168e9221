// Mosaic pictures from pixel art. A character cell of the mosaic set is two pixels
// wide and three high, so every text row of a picture is three lines of the art and
// every cell two of its characters. Letters pick the colour of a pixel:
//   k black, r red, g green, y yellow, b blue, m magenta, c cyan, w white
// and '.' or ' ' leave it off. A cell takes the colour most of its pixels have.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cept.h"

namespace mkdemo {

struct MosaicStyle {
  bool separated = false;            // lining on: separated mosaics
  std::optional<Colour> background;  // none: empty cells are skipped, not written
};

// The picture with its top-left cell at (column, row).
std::string mosaic_picture(int column, int row, std::initializer_list<std::string_view> art,
                           MosaicStyle style = {});

// The mosaic byte of one cell from its six pixels, top-left first, row by row.
int mosaic_code(bool tl, bool tr, bool ml, bool mr, bool bl, bool br);

}  // namespace mkdemo
