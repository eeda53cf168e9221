// Cursor movement, scrolling of the scroll area, and the cursor's own display.
#include <algorithm>

#include "decoder/decoder_internal.h"

namespace zeti {

void cursor_left(Decoder& d) {
  DecoderState& s = d.st;
  if (s.column > 0) {
    --s.column;
  } else if (s.wrap) {
    s.column = d.page.format.last_column;
    cursor_up(d);
  }
}

void cursor_right(Decoder& d) {
  DecoderState& s = d.st;
  const ScreenFormat& f = d.page.format;
  if (s.column < f.last_column) {
    ++s.column;
    return;
  }
  if (s.row == f.last_row) flush_page(d);
  if (s.wrap || s.repeat_count) {
    s.column = 0;
    cursor_down(d);
  }
}

void cursor_down(Decoder& d) {
  // A text run that fills its row goes on in the next one through here: the batch of a
  // row with sizes is committed before the cursor leaves the row, and so before the row
  // can scroll away. (Every other way out of the row starts with a control byte, which
  // commits it.)
  if (d.page.batch_row >= 0) commit_batch(d);
  DecoderState& s = d.st;
  if (s.implicit_scrolling && s.row == s.scroll_bottom)
    scroll_up(d);
  else if (s.row < d.page.format.last_row)
    ++s.row;
  else if (s.wrap || s.repeat_count)
    s.row = 0;
}

void cursor_up(Decoder& d) {
  DecoderState& s = d.st;
  if (s.implicit_scrolling && s.row == s.scroll_top)
    scroll_down(d);
  else if (s.row > 0)
    --s.row;
  else if (s.wrap)
    s.row = d.page.format.last_row;
}

namespace {

bool row_shows_double_height(const Decoder& d, int row) {
  for (int x = 0; x <= d.page.format.last_column; ++x)
    if (d.page.cell(x, row).shown_size & kSizeDoubleHeight) return true;
  return false;
}

// The row moved into place was painted over by the lower halves of a double-height
// row that is gone now: its cells must be drawn again even where they are unchanged.
void redraw_uncovered_row(Decoder& d, int row) {
  for (int x = 0; x <= d.page.format.last_column; ++x)
    d.page.drawn_cell(x, row).glyph = kCoveredGlyph;
  commit_row(d, row, d.options.optimize);
}

// The rows' backgrounds moved with them: where they differ, the bands beside the page
// change too.
void mark_moved_backgrounds(Decoder& d, int top, int bottom) {
  const Page& p = d.page;
  for (int y = top + 1; y <= bottom; ++y) {
    if (p.row_background_of(y).index == p.row_background_of(top).index) continue;
    for (int row = top; row <= bottom; ++row) d.renderer->mark_row_band_dirty(row);
    return;
  }
}

bool scroll_area_valid(const Decoder& d) {
  const DecoderState& s = d.st;
  return s.scroll_top != kNoScrollArea && s.scroll_bottom != kNoScrollArea &&
         s.scroll_top <= s.scroll_bottom && s.scroll_bottom < kRowSlots;
}

}  // namespace

void scroll_up(Decoder& d) {
  if (!scroll_area_valid(d)) return;
  const int top = d.st.scroll_top, bottom = d.st.scroll_bottom;
  show_cursor(d, false);
  const bool double_height_left = row_shows_double_height(d, top);
  if (top != bottom) {
    auto& slot = d.page.slot;
    std::rotate(slot.begin() + top, slot.begin() + top + 1, slot.begin() + bottom + 1);
  }
  if (double_height_left) redraw_uncovered_row(d, top);
  d.renderer->mark_cells_dirty(0, top, d.page.format.last_column + 1, bottom - top + 1);
  mark_moved_backgrounds(d, top, bottom);
  clear_to_end_of_line(d, 0, bottom);
  flush_unless_optimising(d);
}

void scroll_down(Decoder& d) {
  if (!scroll_area_valid(d)) return;
  const int top = d.st.scroll_top, bottom = d.st.scroll_bottom;
  show_cursor(d, false);
  const bool double_height_moved = bottom > top && row_shows_double_height(d, bottom - 1);
  if (top != bottom) {
    auto& slot = d.page.slot;
    std::rotate(slot.begin() + top, slot.begin() + bottom, slot.begin() + bottom + 1);
  }
  if (double_height_moved) commit_row(d, bottom, d.options.optimize);
  d.renderer->mark_cells_dirty(0, top, d.page.format.last_column + 1, bottom - top + 1);
  mark_moved_backgrounds(d, top, bottom);
  clear_to_end_of_line(d, 0, top);
  flush_unless_optimising(d);
}

void show_cursor(Decoder& d, bool on) {
  CursorDisplay& cur = d.cursor;
  if (on == cur.drawn) return;
  settle(d);
  cur.drawn = on;
  if (on) {
    cur.column = d.st.column;
    cur.row = d.st.row;
    if (cur.column >= kColumns || cur.row >= kRowSlots) return;
    PageCell scratch = d.page.cell(cur.column, cur.row);
    d.page.mark_used(cur.row, scratch.shown_size);
    const bool covered = cell_covered(d, cur.column, cur.row);
    scratch.code = covered ? 0 : 0x7F;
    scratch.glyph = covered ? kSubstituteGlyph : 383;
    scratch.fg = 7;
    scratch.bg = 0;
    d.renderer->render_cell(cur.column, cur.row, scratch, true);
    return;
  }
  if (cur.column >= kColumns || cur.row >= kRowSlots) return;
  int x = cur.column, y = cur.row;
  if (cell_covered(d, x, y)) {
    const Page& p = d.page;
    if (x > 0 && (p.cell(x - 1, y).shown_size & kSizeDoubleWidth))
      --x;
    else if (y > 0 && (p.cell(x, y - 1).shown_size & kSizeDoubleHeight))
      --y;
    else
      --x, --y;
  }
  PageCell& c = d.page.cell(x, y);
  d.page.mark_used(y, c.shown_size);
  d.page.mark_written(d.page.slot[y], x + 1);
  d.renderer->render_cell(x, y, c, true);
  d.page.drawn_cell(x, y) = c;
}

void blink_tick(Decoder& d) {
  settle(d);
  d.renderer->flash_tick();
  if (d.st.cursor_visible) show_cursor(d, !d.cursor.drawn);
  flush_page(d);
}

}  // namespace zeti
