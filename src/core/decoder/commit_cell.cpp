#include <array>
#include <bit>

#include "decoder/page_ops.h"

namespace zeti {

namespace {

void uncover(Decoder& d, int column, int row, bool defer) {
  Page& p = d.page;
  p.drawn_cell(column, row).glyph = kCoveredGlyph;
  PageCell& c = p.cell(column, row);
  c.shown_size = c.size;
  commit_cell(d, column, row, defer);
}

}  // namespace

void commit_cell_with_sizes(Decoder& d, int column, int row, bool defer) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRowSlots) return;
  settle_rows(d, row, row + 1);  // sizes paint over neighbours: what waits there first
  Page& p = d.page;
  const ScreenFormat& f = p.format;
  PageCell* const line = p.cells[p.slot[row]].data();
  const PageCell* const above = row > 0 ? p.cells[p.slot[row - 1]].data() : nullptr;
  PageCell& c = line[column];
  p.mark_written(p.slot[row], column + 1);

  bool covered = false;
  if (d.options.attributes == 1) {
    c.shown_size = 0;
  } else {
    // A double width needs the cell to its right; a double height the row below.
    if ((c.shown_size & kSizeDoubleWidth) &&
        (column >= f.last_column || (above && (above[column + 1].shown_size & kSizeDoubleHeight))))
      c.shown_size &= ~kSizeDoubleWidth;
    if ((c.shown_size & kSizeDoubleHeight) &&
        (row >= f.last_row || (p.cell(column, row + 1).flags & kFlagProtected) ||
         (c.flags & kFlagProtected) || row == d.st.scroll_bottom || row + 1 == d.st.scroll_top))
      c.shown_size &= ~kSizeDoubleHeight;
    if ((above && (above[column].shown_size & kSizeDoubleHeight)) ||
        (column > 0 && (line[column - 1].shown_size & kSizeDoubleWidth)) ||
        (above && column > 0 && above[column - 1].shown_size == kSizeDouble)) {
      covered = true;
      c.shown_size = 0;
    }
  }

  if (c.shown_size != 0) p.slot_has_size[p.slot[row]] = true;
  if (c.shown_size & kSizeDoubleHeight) p.slot_has_height[p.slot[row]] = true;
  c.glyph = resolve_glyph(d, c);
  PageCell& drawn = p.drawn[p.slot[row]][column];
  if (cells_equal(c, drawn)) return;
  const uint8_t was = drawn.shown_size;
  const uint8_t changed = was ^ c.shown_size;
  drawn = c;

  // A size change moves what the neighbours show: settle them.
  if (changed & kSizeDouble) {
    if (c.shown_size & kSizeDoubleWidth) {
      if (p.cell(column + 1, row).shown_size != 0) commit_cell(d, column + 1, row, defer);
    } else if (changed & kSizeDoubleWidth) {
      uncover(d, column + 1, row, defer);
    }
    if (c.shown_size & kSizeDoubleHeight) {
      if (column > 0 && (p.cell(column - 1, row + 1).shown_size & kSizeDoubleWidth))
        commit_cell(d, column - 1, row + 1, defer);
      if (p.cell(column, row + 1).shown_size != 0) commit_cell(d, column, row + 1, defer);
    } else if (changed & kSizeDoubleHeight) {
      if (column > 0 && (p.cell(column - 1, row + 1).size & kSizeDoubleWidth))
        uncover(d, column - 1, row + 1, defer);
      uncover(d, column, row + 1, defer);
    }
    if (c.shown_size == kSizeDouble) {
      if (p.cell(column + 1, row + 1).shown_size != 0) commit_cell(d, column + 1, row + 1, defer);
    } else if (was == kSizeDouble) {
      // Also when only one of the two doublings went: the lower right quarter is free.
      uncover(d, column + 1, row + 1, defer);
    }
  }

  p.mark_used(row, c.shown_size);
  if (!covered) {
    d.renderer->render_cell(column, row, c, defer);
    drawn = c;  // the renderer's colour mask, flash phases and DRCS flag
  }
}

void draw_pending(Decoder& d, int first_row, int last_row) {
  Page& p = d.page;
  for (int row = first_row; row <= last_row && row < kRowSlots && p.pending_slots != 0; ++row) {
    const uint8_t slot = p.slot[row];
    if (!(p.pending_slots & (1u << slot))) continue;
    p.pending_slots &= ~(1u << slot);
    const std::array<uint64_t, 2> bits = p.pending[slot];
    p.pending[slot] = {};
    PageCell* const line = p.cells[slot].data();
    PageCell* const drawn = p.drawn[slot].data();
    // The marks come in runs (a text run, a serial run); neighbouring changed cells
    // are drawn together.
    for (int w = 0; w < 2; ++w) {
      for (uint64_t b = bits[w]; b != 0;) {
        const int start = std::countr_zero(b);
        const int length = std::countr_one(b >> start);
        const int first = 64 * w + start;
        draw_changed_cells(*d.renderer, first, first + length, row, line, drawn);
        b = start + length >= 64 ? 0 : b & ~(((uint64_t{1} << length) - 1) << start);
      }
    }
  }
}

void commit_row(Decoder& d, int row, bool defer) {
  if (row < 0 || row > d.page.format.last_row) return;
  for (int x = 0; x <= d.page.format.last_column; ++x) {
    PageCell& c = d.page.cell(x, row);
    c.shown_size = c.size;
    commit_cell(d, x, row, true);
  }
  if (!defer) flush_page(d);
}

void redraw_all(Decoder& d, bool defer) {
  const ScreenFormat& f = d.page.format;
  for (int y = 0; y <= f.last_row; ++y) {
    for (int x = 0; x <= f.last_column; ++x) {
      d.page.drawn_cell(x, y).glyph = kCoveredGlyph;
      PageCell& c = d.page.cell(x, y);
      c.shown_size = c.size;
      commit_cell(d, x, y, true);
    }
  }
  d.renderer->mark_page_dirty();
  if (!defer) flush_page(d);
}

void redraw_cells_showing(Decoder& d, CharSetCode char_set, uint8_t code, bool defer) {
  const ScreenFormat& f = d.page.format;
  for (int y = 0; y <= f.last_row; ++y) {
    for (int x = 0; x <= f.last_column; ++x) {
      const PageCell& c = d.page.cell(x, y);
      if (c.char_set != char_set || c.code != code) continue;
      d.page.drawn_cell(x, y).glyph = kCoveredGlyph;
      commit_cell(d, x, y, true);
    }
  }
  if (!defer) flush_page(d);
}

void redraw_by_colours(Decoder& d, uint32_t mask, bool defer) {
  if (mask & kBackgroundChanged) {
    d.renderer->mark_page_dirty();
  } else if (mask != 0) {
    const ScreenFormat& f = d.page.format;
    for (int y = 0; y <= f.last_row; ++y) {
      for (int x = 0; x <= f.last_column; ++x) {
        const PageCell& c = d.page.cell(x, y);
        if (!(c.colour_mask & mask)) continue;
        d.renderer->mark_cells_dirty(x, y, c.shown_size & kSizeDoubleWidth ? 2 : 1,
                                     c.shown_size & kSizeDoubleHeight ? 2 : 1);
      }
    }
  }
  if (!defer) flush_page(d);
}

void rerender_flagged(Decoder& d, uint8_t flags, bool defer) {
  settle(d);
  const ScreenFormat& f = d.page.format;
  for (int y = 0; y <= f.last_row; ++y) {
    for (int x = 0; x <= f.last_column; ++x) {
      PageCell& c = d.page.cell(x, y);
      if (!(c.flags & flags) || cell_covered(d, x, y)) continue;
      d.page.mark_used(y, c.shown_size);
      d.page.mark_written(d.page.slot[y], x + 1);
      d.renderer->render_cell(x, y, c, true);
      d.page.drawn_cell(x, y) = c;
    }
  }
  if (!defer) flush_page(d);
}

}  // namespace zeti
