#include "display/page_image.h"

#include <algorithm>

namespace zeti {

namespace {

void fill(uint8_t* out, int count, const Rgb& c) {
  for (int i = 0; i < count; ++i, out += 3) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
  }
}

}  // namespace

void compose_page_image(const Decoder& d, const DisplayGeometry& g, RgbImage& out) {
  const Page& p = d.page;
  const DisplayPalette& pal = p.palette;
  const bool vt100 = d.terminal_mode == TerminalMode::Vt100;
  const bool plain = vt100 || d.options.attributes == 1;
  out.width = g.client_width;
  out.height = g.client_height;
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);

  // A band is painted in colour 0 without attributes, in VT100 mode and for colour 8.
  const Rgb screen =
      plain || p.screen_background.index == 8 ? pal[0] : pal[kPaletteScreenBackground];
  const int h = p.cell_height;
  const int rows = p.format.last_row + 1;
  const int page_left = std::clamp(g.left, 0, out.width);
  const int page_right = std::clamp(g.left + g.page_width, 0, out.width);
  for (int y = 0; y < out.height; ++y) {
    uint8_t* line = out.rgb.data() + static_cast<size_t>(y) * out.width * 3;
    const int py = y - g.top;
    if (h <= 0 || py < 0 || py >= rows * h) {
      fill(line, out.width, screen);
      continue;
    }
    const int row = py / h;
    // The row's background moves with its slot when the row scrolls.
    const uint8_t index = p.row_background_of(row).index;
    const Rgb& row_colour = pal[kPaletteRowBackground + p.slot[row]];
    const Rgb band = plain || index == 8 ? pal[0] : row_colour;
    // Without attributes the page is white on black throughout, also where no cell
    // was drawn since the rows were cleared.
    const Rgb transparent = plain || index == 8 ? pal[0] : row_colour;
    fill(line, page_left, band);
    const std::vector<uint8_t>& pixels = p.pixels[p.slot[row]];
    const size_t offset = static_cast<size_t>(py % h) * p.pixel_stride;
    for (int x = page_left; x < page_right; ++x) {
      const size_t at = offset + (x - g.left);
      const uint8_t v = at < pixels.size() ? pixels[at] : 8;
      const Rgb& c = v == 8 ? transparent : v < kPaletteSize ? pal[v] : pal[0];
      uint8_t* o = line + x * 3;
      o[0] = c.r;
      o[1] = c.g;
      o[2] = c.b;
    }
    fill(line + page_right * 3, out.width - page_right, band);
  }
}

}  // namespace zeti
