/*
 * Turns the decoder's page into a paletted picture. The wanted cells are clipped to the page, and
 * the page's 32 colours go to picture_begin, which returns the index map. Each pixel line is then
 * resolved against its row's background and put through that map, top to bottom.
 */
#include "picture/page_snapshot.h"

#include <algorithm>
#include <vector>

namespace zeti {

bool picture_from_page(Picture& picture, const Decoder& d, const DisplayGeometry& g,
                       const CellSelection* cells) {
  const Page& p = d.page;
  const int h = p.cell_height, columns = p.format.last_column + 1;
  if (g.page_width <= 0 || h <= 0 || p.pixel_stride < g.page_width) return false;
  const int w = g.page_width / columns;
  CellSelection all{0, 0, columns, p.format.last_row + 1};
  if (cells) {
    // The far edges are computed before the origin is clamped, so cells left of the page are cut
    // off rather than shifted: column -2 with 5 columns gives right = 3, then column 0 with 3
    // columns.
    const int right = std::min(cells->column + cells->columns, all.columns);
    const int bottom = std::min(cells->row + cells->rows, all.rows);
    all.column = std::max(cells->column, 0);
    all.row = std::max(cells->row, 0);
    all.columns = right - all.column;
    all.rows = bottom - all.row;
    if (all.columns <= 0 || all.rows <= 0) return false;
  }
  // The whole page keeps its exact width, since columns * w would lose the remainder of the
  // division.
  const int width = cells ? all.columns * w : g.page_width;
  const int first_x = all.column * w;
  uint8_t rgb[32 * 3];
  for (int i = 0; i < 32; ++i) {
    rgb[3 * i] = p.palette[i].r;
    rgb[3 * i + 1] = p.palette[i].g;
    rgb[3 * i + 2] = p.palette[i].b;
  }
  const uint8_t* map = picture_begin(picture, width, all.rows * h, 32, rgb, true);
  const bool plain = d.terminal_mode == TerminalMode::Vt100 || d.options.attributes == 1;
  std::vector<uint8_t> line(width);
  for (int row = all.row; row < all.row + all.rows; ++row) {
    const uint8_t index = p.row_background_of(row).index;
    const uint8_t background = plain || index == 8 || index >= 32 ? 0 : index;
    const std::vector<uint8_t>& pixels = p.pixels[p.slot[row]];
    for (int y = 0; y < h; ++y) {
      const size_t offset = static_cast<size_t>(y) * p.pixel_stride;
      for (int x = 0; x < width; ++x) {
        const size_t at = offset + first_x + x;
        // A position past the stored pixels counts as background.
        const uint8_t v = at < pixels.size() ? pixels[at] : 8;
        line[x] = v == 8 ? background : v < 32 ? v : 0;
      }
      picture_put_indices(picture, line.data(), line.size(), map, -1);
    }
  }
  return true;
}

}  // namespace zeti
