// What the page window shows, as an RGB image of its whole client area: the band
// above the page and the band below it in the screen background, each character row
// with its margins in the row background, and the pixel rows through the page's
// palette. Pixel value 8 shows the row background, which makes colour 8 transparent;
// a row whose background is 8, and every row in VT100 mode or with the attribute
// display off, shows colour 0 there.
// The Qt page window paints exactly this image.
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/decoder.h"
#include "display/page_layout.h"

namespace zeti {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

void compose_page_image(const Decoder& d, const DisplayGeometry& g, RgbImage& out);

}  // namespace zeti
