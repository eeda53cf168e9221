#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "decoder/page_ops.h"
#include "decoder/size_rules.h"

namespace zeti {

namespace {

void uncover(Decoder& d, int column, int row, bool defer) {
  Page& p = d.page;
  PageCell& drawn = p.drawn_cell(column, row);
  CellWords w = cell_words(drawn);
  set_cell_glyph(w, kCoveredGlyph);
  set_cell_words(drawn, w);
  show_requested_size(p.cell(column, row));
  commit_full(d, column, row, defer);
}

// Bit i of the result set when cell i of the four at `line` differs from its drawn
// copy (cells of the page, on 16-byte boundaries): the cells compared as four 32-bit
// words each and the word results packed into one mask of four bits a cell.
inline unsigned differing_four(const PageCell* line, const PageCell* drawn) {
#if defined(__SSE2__)
  auto equal = [&](int i) {
    return _mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(line + i)),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(drawn + i)));
  };
  const __m128i packed =
      _mm_packs_epi16(_mm_packs_epi32(equal(0), equal(1)), _mm_packs_epi32(equal(2), equal(3)));
  // A nibble of `words` is not zero where a cell differs; one bit a cell, then the
  // bits 0, 4, 8 and 12 gathered into 12 to 15 by one multiplication.
  unsigned words = ~static_cast<unsigned>(_mm_movemask_epi8(packed)) & 0xFFFF;
  words |= words >> 1;
  words |= words >> 2;
  return ((words & 0x1111) * 0x1248) >> 12 & 0xF;
#else
  unsigned bits = 0;
  for (int i = 0; i < 4; ++i) bits |= unsigned{!cells_equal(line[i], drawn[i])} << i;
  return bits;
#endif
}

// The cells of columns 64 * word .. 64 * word + 63 that differ from their drawn copies,
// looked at only in the groups of four that hold a bit of `wanted`.
uint64_t differing_cells(const PageCell* line, const PageCell* drawn, int word, uint64_t wanted) {
  uint64_t bits = 0;
  const int from = std::countr_zero(wanted) & ~3, end = 64 - std::countl_zero(wanted);
  for (int i = from; i < end; i += 4) {
    const int x = 64 * word + i;
    bits |= uint64_t{differing_four(line + x, drawn + x)} << i;
  }
  return bits & wanted;
}

}  // namespace

void settle_around(Decoder& d, int column, int row) {
  Page& p = d.page;
  // Sizes paint over neighbours: what waits there (and in a batch) is drawn first.
  p.unmark_pending(p.slot[row], column);
  settle_rows(d, row, row + 1);
}

void commit_full(Decoder& d, int column, int row, bool defer) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRowSlots) return;
  settle_around(d, column, row);
  d.page.mark_written(d.page.slot[row], column + 1);
  commit_in_row(d, sized_row(d.page, row), column, defer);
}

namespace {

// The rules of commit_in_row and commit_batch. In a batch (InBatch)
// double_height_blocked is false for every cell (see open_batch): the test is left out.
template <bool InBatch>
[[gnu::always_inline]] inline void commit_rules(Decoder& d, const SizedRow& r, int column,
                                                bool defer) {
  Page& p = d.page;
  const ScreenFormat& f = p.format;
  const int row = r.row;
  const uint8_t slot = r.slot;
  PageCell* const line = r.line;
  const PageCell* const above = r.above;
  PageCell& c = line[column];

  // The shown size and the glyph are worked out aside and written with the cell's
  // words: bytes stored into the cell and read back at once as part of the words would
  // stall the processor.
  uint8_t shown = c.shown_size;
  bool covered = false;
  if (d.options.attributes == 1) {
    shown = 0;
  } else {
    if ((shown & kSizeDoubleWidth) && double_width_blocked(f, above, column))
      shown &= ~kSizeDoubleWidth;
    if (!InBatch && (shown & kSizeDoubleHeight) &&
        double_height_blocked(f, row, d.st.scroll_top, d.st.scroll_bottom, c, r.below))
      shown &= ~kSizeDoubleHeight;
    if (covered_by_neighbours(above, line, column)) {
      covered = true;
      shown = 0;
    }
  }

  if (shown != 0) p.slot_has_size[slot] = true;
  if (shown & kSizeDoubleHeight) p.slot_has_height[slot] = true;
  const GlyphCode glyph = resolve_glyph(d, c);
  CellWords w = cell_words(c);
  set_cell_byte(w, offsetof(PageCell, shown_size), shown);
  set_cell_glyph(w, glyph);
  set_cell_words(c, w);
  PageCell& drawn = r.drawn[column];
  const CellWords was = cell_words(drawn);
  if (w.lo == was.lo && w.hi == was.hi) return;
  const uint8_t drawn_size = cell_byte(was, offsetof(PageCell, shown_size));
  const uint8_t changed = drawn_size ^ shown;
  set_cell_words(drawn, w);

  // A size change moves what the neighbours show: settle them. They are in rows with
  // sizes, where commit_cell's shortcut never applies: they take the full rules at once.
  if (changed & kSizeDouble) {
    if (shown & kSizeDoubleWidth) {
      if (p.cell(column + 1, row).shown_size != 0) commit_full(d, column + 1, row, defer);
    } else if (changed & kSizeDoubleWidth) {
      uncover(d, column + 1, row, defer);
    }
    if (shown & kSizeDoubleHeight) {
      if (column > 0 && (p.cell(column - 1, row + 1).shown_size & kSizeDoubleWidth))
        commit_full(d, column - 1, row + 1, defer);
      if (p.cell(column, row + 1).shown_size != 0) commit_full(d, column, row + 1, defer);
    } else if (changed & kSizeDoubleHeight) {
      if (column > 0 && (p.cell(column - 1, row + 1).size & kSizeDoubleWidth))
        uncover(d, column - 1, row + 1, defer);
      uncover(d, column, row + 1, defer);
    }
    if (shown == kSizeDouble) {
      if (p.cell(column + 1, row + 1).shown_size != 0) commit_full(d, column + 1, row + 1, defer);
    } else if (drawn_size == kSizeDouble) {
      // Also when only one of the two doublings went: the lower right quarter is free.
      uncover(d, column + 1, row + 1, defer);
    }
  }

  p.mark_used(row, shown);
  if (!covered) {
    d.renderer->render_cell(column, row, c, defer);
    // The renderer's colour mask, flash phases and DRCS flag, word by word.
    set_cell_words(drawn, cell_words(c));
  }
}

}  // namespace

void commit_in_row(Decoder& d, const SizedRow& r, int column, bool defer) {
  commit_rules<false>(d, r, column, defer);
}

namespace {

// True when the cell shows the size that the rules give it from its neighbours now, in a
// row where nothing keeps a double height from it (see open_batch). A row can keep a
// size from before its neighbours changed: a row that scrolled out of the bottom of the
// scroll area, or whose scroll area or protection went, shows its double heights at
// normal height until a commit reaches them.
bool shows_settled_size(const Decoder& d, const SizedRow& r, int column) {
  const PageCell& c = r.line[column];
  uint8_t want = c.size;
  if (d.options.attributes == 1 || covered_by_neighbours(r.above, r.line, column))
    want = 0;
  else if ((want & kSizeDoubleWidth) && double_width_blocked(d.page.format, r.above, column))
    want &= ~kSizeDoubleWidth;
  return c.shown_size == want;
}

}  // namespace

bool open_batch(Decoder& d, const SizedRow& r, int column) {
  Page& p = d.page;
  if (p.batch_row == r.row) return true;  // nothing moved in the rows around since
  settle_around(d, column, r.row);
  if (!d.shortcuts) return false;
  // The batch commits fewer times than each change would, and in another order. That
  // gives the same page only where no commit in between could have shown something
  // else. How its conditions follow from the size rules (size_rules.h):
  // - double_height_blocked: the batch opens only where it is false for every cell of
  //   the row (neither row_blocks_double_height nor cells_block_double_height holds), so
  //   no cell may still show a double height from before it was set; the bytes that
  //   keep the batch open (text and serial attributes in this row) change neither the
  //   row's place, the scroll area nor a protection, so the batch leaves the test out.
  // - double_width_blocked and covered_by_neighbours read the row above and the cell to
  //   the left: the row above was settled before the batch opened and nothing writes
  //   there while it waits; the cell to the left is committed first, in column order, as
  //   a run commits it.
  // - The row below asks no size: the cells settled there are normal ones, whose shown
  //   size does not hang on the order in which this row's cells were committed.
  // - Every cell of the row shows what double_width_blocked and covered_by_neighbours
  //   give it now (shows_settled_size). A row can keep a size from before its
  //   neighbours changed; a commit in between may pass a change on to such a cell and
  //   show it anew, where the batch, committing only the changed cells, would not.
  // Elsewhere each change is committed at once.
  const int row = r.row;
  const DecoderState& s = d.st;
  if (row_blocks_double_height(p.format, row, s.scroll_top, s.scroll_bottom)) return false;
  for (int x = 0; x <= p.format.last_column; ++x)
    if (r.below[x].size != 0 || cells_block_double_height(r.line[x], r.below[x]) ||
        !shows_settled_size(d, r, x))
      return false;
  p.batch_row = row;
  return true;
}

void commit_batch(Decoder& d) {
  Page& p = d.page;
  const int row = p.batch_row;
  const std::array<uint64_t, 2> bits = p.batch, show_size = p.batch_show_size;
  p.batch_row = -1;
  p.batch = p.batch_show_size = {};
  // In column order, as one run commits them; the row's slot is marked written already,
  // and the rows around were settled when the batch opened.
  const SizedRow sized = sized_row(p, row);
  for (int w = 0; w < 2; ++w) {
    for (uint64_t b = bits[w]; b != 0; b &= b - 1) {
      const int column = 64 * w + std::countr_zero(b);
      if (show_size[w] & (b & -b)) show_requested_size(sized.line[column]);
      commit_rules<true>(d, sized, column, true);
    }
  }
}

void draw_pending(Decoder& d, int first_row, int last_row) {
  Page& p = d.page;
  for (int row = first_row; row <= last_row && row < kRowSlots && p.pending_slots != 0; ++row) {
    const uint8_t slot = p.slot[row];
    if (!(p.pending_slots & (1u << slot))) continue;
    p.pending_slots &= ~(1u << slot);
    const std::array<uint64_t, 2> marks = p.pending[slot];
    p.pending[slot] = {};
    PageCell* const line = p.cells[slot].data();
    PageCell* const drawn = p.drawn[slot].data();
    // Neighbouring changed cells are drawn together, and copied into their drawn copies
    // with what the renderer wrote into them. Only those: a cell between two runs may
    // have been taken off the marks to be committed by its caller (settle_around),
    // and its drawn copy must still show what was drawn.
    for (int w = 0; w < 2; ++w) {
      const uint64_t marked = marks[w];
      if (marked == 0) continue;
      const uint64_t changed = differing_cells(line, drawn, w, marked);
      for (uint64_t b = changed; b != 0;) {
        const int start = 64 * w + std::countr_zero(b);
        const int length = std::countr_one(b >> (start - 64 * w));
        d.renderer->render_cells(start, row, line + start, length);
        copy_cells(drawn + start, line + start, length);
        b &= b + (b & -b);  // the run drawn: its bits cleared
      }
    }
  }
}

void commit_row(Decoder& d, int row, bool defer) {
  Page& p = d.page;
  const int last = p.format.last_column;
  if (row < 0 || row > p.format.last_row) return;
  // In a row without sizes, the cells that ask for none only need their glyph: they
  // are drawn together with the cells of the row that wait (commit_cell's shortcut).
  const bool plain = d.shortcuts && d.options.attributes == 0 && row_without_sizes(p, row);
  const uint8_t slot = p.slot[row];
  for (int x = 0; x <= last; ++x) {
    PageCell& c = p.cells[slot][x];
    if (plain && (c.size | c.shown_size | p.drawn[slot][x].shown_size) == 0) {
      c.glyph = resolve_glyph(d, c);
      continue;
    }
    show_requested_size(c);
    commit_cell(d, x, row, true);
  }
  if (plain) {
    p.mark_written(slot, last + 1);
    p.mark_pending(slot, 0, last + 1);
    settle_rows(d, row, row);  // the row is drawn when commit_row returns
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
