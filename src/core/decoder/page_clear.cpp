#include <algorithm>

#include "decoder/page_ops.h"

namespace zeti {

void clear_rows(Decoder& d, int first, int last) {
  d.st.column = 0;
  d.st.row = 0;
  attribute_reset(d);
  d.st.templ = kDefaultCell;
  d.st.colour_offset = 0;
  d.renderer->clear_flash_list();
  Page& p = d.page;
  for (int y = std::max(first, 0); y <= std::min(last, kRowSlots - 1); ++y) {
    if (d.cursor.row == y) d.cursor.drawn = false;  // its pixels are gone
    const uint8_t slot = p.slot[y];
    // Without shortcuts every row is cleared whole, which shows a slot whose use or
    // extent was not marked.
    if (!p.slot_used[slot] && d.shortcuts) continue;  // nothing written or drawn there since
    const int extent = d.shortcuts ? p.slot_extent[slot] : kColumns;
    std::fill(p.pixels[slot].begin(), p.pixels[slot].end(), 8);
    fill_cells(p.cells[slot].data(), kDefaultCell, extent);
    fill_cells(p.drawn[slot].data(), kDefaultCell, extent);
    p.slot_extent[slot] = 0;
    p.pending[slot] = {};
    p.pending_slots &= ~(1u << slot);
    p.slot_has_size[slot] = p.slot_has_height[slot] = false;
    p.slot_used[slot] = false;
  }
  d.renderer->mark_page_dirty();
}

void clear_region(Decoder& d, int first_column, int first_row, int last_column, int last_row) {
  const ScreenFormat& f = d.page.format;
  for (int y = first_row; y <= last_row && y < kRowSlots; ++y) {
    const int from = y == first_row ? first_column : 0;
    const int to = y == last_row ? last_column : f.last_column;
    for (int x = std::max(from, 0); x <= to && x < kColumns; ++x) d.page.cell(x, y) = kDefaultCell;
  }
  redraw_all(d, d.options.optimize);
}

}  // namespace zeti
