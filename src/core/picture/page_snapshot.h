// The snapshot: the page as the page window shows it, without its margins, as a
// paletted picture of the page's 32 colours (equal colours merged).
#pragma once

#include "decoder/decoder.h"
#include "display/page_layout.h"
#include "picture/picture.h"

namespace zeti {

// Pixel value 8 stands for the row's background and becomes that row's background
// colour; a row whose background is 8 itself, and every row in VT100 mode or with the
// attribute display off, shows colour 0 there, as on screen. False (and no picture)
// when the page has no pixels yet.
bool picture_from_page(Picture& picture, const Decoder& d, const DisplayGeometry& g);

}  // namespace zeti
