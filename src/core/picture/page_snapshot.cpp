#include "picture/page_snapshot.h"

#include <vector>

namespace zeti {

bool picture_from_page(Picture& picture, const Decoder& d, const DisplayGeometry& g) {
  const Page& p = d.page;
  const int h = p.cell_height, rows = p.format.last_row + 1;
  if (g.page_width <= 0 || h <= 0 || p.pixel_stride < g.page_width) return false;
  uint8_t rgb[32 * 3];
  for (int i = 0; i < 32; ++i) {
    rgb[3 * i] = p.palette[i].r;
    rgb[3 * i + 1] = p.palette[i].g;
    rgb[3 * i + 2] = p.palette[i].b;
  }
  const uint8_t* map = picture_begin(picture, g.page_width, rows * h, 32, rgb, true);
  const bool plain = d.terminal_mode == TerminalMode::Vt100 || d.options.attributes == 1;
  std::vector<uint8_t> line(g.page_width);
  for (int row = 0; row < rows; ++row) {
    const uint8_t index = p.row_background_of(row).index;
    const uint8_t background = plain || index == 8 || index >= 32 ? 0 : index;
    const std::vector<uint8_t>& pixels = p.pixels[p.slot[row]];
    for (int y = 0; y < h; ++y) {
      const size_t offset = static_cast<size_t>(y) * p.pixel_stride;
      for (int x = 0; x < g.page_width; ++x) {
        const size_t at = offset + x;
        const uint8_t v = at < pixels.size() ? pixels[at] : 8;
        line[x] = v == 8 ? background : v < 32 ? v : 0;
      }
      picture_put_indices(picture, line.data(), line.size(), map, -1);
    }
  }
  return true;
}

}  // namespace zeti
