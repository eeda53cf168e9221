// Operations on the page model. A changed cell reaches the screen through commit_cell,
// which applies the size rules against the neighbours, compares the cell with its drawn
// copy and only then calls the renderer; or, in rows without sizes, through its
// shortcut, batched: the cell is marked and draw_pending compares and draws it later.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "decoder/decoder.h"
#include "decoder/size_rules.h"

namespace zeti {

// The full rules; commit_cell takes a shortcut for cells in rows without sizes.
void commit_cell_with_sizes(Decoder& d, int column, int row, bool defer);
// A row with sizes as its commits need it, looked up once for a run of cells. The rows
// around are settled before the first commit (begin_sized_commits); commits draw at once
// and leave nothing waiting, so they stay settled through the run.
struct SizedRow {
  int row;
  uint8_t slot;
  PageCell* line;
  PageCell* drawn;
  const PageCell* above;  // null in row 0
  const PageCell* below;  // null in the last slot
};
inline SizedRow sized_row(Page& p, int row) {
  const uint8_t slot = p.slot[row];
  return {row,
          slot,
          p.cells[slot].data(),
          p.drawn[slot].data(),
          row > 0 ? p.cells[p.slot[row - 1]].data() : nullptr,
          row + 1 < kRowSlots ? p.cells[p.slot[row + 1]].data() : nullptr};
}
void begin_sized_commits(Decoder& d, int column, int row);
void commit_sized_cell(Decoder& d, const SizedRow& r, int column, bool defer);
// Commits the cells waiting in the batch of a row with sizes (Page::batch_row).
void commit_batch(Decoder& d);
// Runs in a row with sizes commit their cells in a batch where that gives the same page
// (begin_sized_run says where): each cell they changed is committed once, after the run
// and the runs that follow in the row, in column order. The batch is committed before
// the cursor leaves the row and before any byte but text and serial attributes
// (state_ground), and wherever the decoder settles.
// While it waits, a cell shows what it was last committed with, which is what the rules
// of its neighbours must see; a size run's request to show the size is kept aside.
// Before a run's first commit: true when its cells go into the batch (batch_cells),
// false when each is committed at once (commit_sized_cell). Either way the rows are
// settled as the run's first commit would settle them.
bool begin_sized_run(Decoder& d, const SizedRow& r, int column);
// Cells first .. end - 1, changed by one run, wait in the batch; `show_size`: a size run
// asks to show its size; `sizes`: the requested sizes of those cells, or-ed together.
// The slot's size marks are set at once from the requested sizes, so that the row below
// never takes the shortcut meanwhile.
inline void batch_cells(Decoder& d, const SizedRow& r, int first, int end, bool show_size,
                        uint8_t sizes) {
  Page& p = d.page;
  Page::add_columns(p.batch, first, end);
  if (show_size) Page::add_columns(p.batch_show_size, first, end);
  if (sizes != 0) p.slot_has_size[r.slot] = true;
  if (sizes & kSizeDoubleHeight) p.slot_has_height[r.slot] = true;
}
inline void batch_cell(Decoder& d, const SizedRow& r, int column, bool show_size) {
  batch_cells(d, r, column, column + 1, show_size, r.line[column].size);
}
inline void commit_cell(Decoder& d, int column, int row, bool defer);
void commit_row(Decoder& d, int row, bool defer);
void redraw_all(Decoder& d, bool defer);
void redraw_cells_showing(Decoder& d, CharSetCode char_set, uint8_t code, bool defer);
void redraw_by_colours(Decoder& d, uint32_t mask, bool defer);
void clear_rows(Decoder& d, int first, int last);
void clear_region(Decoder& d, int first_column, int first_row, int last_column, int last_row);

// Renders every shown cell that has one of the flags again, without a size check
// (the conceal option changed; the four-colour DRCS map changed).
void rerender_flagged(Decoder& d, uint8_t flags, bool defer);
inline void rerender_concealed(Decoder& d, bool defer) {
  rerender_flagged(d, kFlagConcealed, defer);
}
inline void rerender_drcs4(Decoder& d, bool defer) {
  rerender_flagged(d, kFlagDrcs4, defer);
}

// The text characters (code page 437) of count cells from (column, row) rightwards.
std::string read_text(const Decoder& d, int column, int row, int count);
// Every row of the format as UTF-8 text, one line each (what `zeti-tool cept2txt` prints).
std::string page_text_utf8(const Decoder& d);
// Reads the word at (column, row) into the word buffer; true when it changed.
bool read_word(Decoder& d, int column, int row);

// True when a larger neighbour paints over the position (covered_by_neighbours).
inline bool cell_covered(const Decoder& d, int column, int row) {
  if (d.options.attributes == 1) return false;
  const Page& p = d.page;
  return covered_by_neighbours(row > 0 ? p.cells[p.slot[row - 1]].data() : nullptr,
                               p.cells[p.slot[row]].data(), column);
}
inline GlyphCode resolve_glyph(const Decoder& d, uint8_t code, CharSetCode set, uint8_t diacritic) {
  if (diacritic != 0 && set == kSetPrimary) return compose_glyph(code, diacritic);
  if (set == kSetVt100) return d.vt100_glyphs[code];
  return glyph_for_code(set, code);
}
inline GlyphCode resolve_glyph(const Decoder& d, const PageCell& c) {
  return resolve_glyph(d, c.code, c.char_set, c.diacritic);
}

// True when the row shows nothing larger than normal size and the row above no double
// height: its cells are then neither covered nor settle neighbours.
inline bool row_without_sizes(const Page& p, int row) {
  return !p.slot_has_size[p.slot[row]] && (row == 0 || !p.slot_has_height[p.slot[row - 1]]);
}
// A cell that commit_cell's shortcut may take: size rules off, the cell and its drawn
// copy normal size, in a row without sizes.
inline bool cell_commit_plain(const Decoder& d, const PageCell& c, const PageCell& drawn, int row) {
  return d.options.attributes == 0 && c.shown_size == 0 && drawn.shown_size == 0 &&
         row_without_sizes(d.page, row);
}

// The second word of a cell: what keeps a character from commit_cell's shortcut (the
// cell protected, double width asked for, any size shown), and the shown size.
constexpr uint64_t kShownSizeBits = cell_bits(offsetof(PageCell, shown_size), 0xFF);
constexpr uint64_t kPlainBlockers = cell_bits(offsetof(PageCell, flags), kFlagProtected) |
                                    cell_bits(offsetof(PageCell, size), kSizeDoubleWidth) |
                                    kShownSizeBits;
static_assert(offsetof(PageCell, shown_size) >= 8 && offsetof(PageCell, flags) >= 8 &&
                  offsetof(PageCell, size) >= 8,
              "the size and flag bytes in the second word");
// True when a character cannot go into the cell (words w) of a row without sizes by the
// shortcut. Nothing in such a row shows a size, nor does its drawn copy: sizes are only
// ever shown through commit_cell_with_sizes, which marks the slot, and only clearing
// takes the mark away, with the cells and drawn copies. The drawn copy need not be
// looked at.
inline bool plain_character_blocked(const CellWords& w) {
  return (w.hi & kPlainBlockers) != 0;
}

// Plain cells (see cell_commit_plain) only need the glyph, the comparison and the
// renderer.
[[gnu::always_inline]] inline void commit_cell(Decoder& d, int column, int row, bool defer) {
  Page& p = d.page;
  if (static_cast<unsigned>(column) < kColumns && static_cast<unsigned>(row) < kRowSlots &&
      d.options.attributes == 0 && d.shortcuts) {
    const uint8_t slot = p.slot[row];
    p.mark_written(slot, column + 1);
    PageCell& c = p.cells[slot][column];
    PageCell& drawn = p.drawn[slot][column];
    if (cell_commit_plain(d, c, drawn, row)) {
      // By words: a glyph stored into the cell and read back as part of a word would
      // stall the processor.
      CellWords w = cell_words(c);
      set_cell_glyph(w, resolve_glyph(d, c));
      set_cell_words(c, w);
      const CellWords was = cell_words(drawn);
      if (w.lo == was.lo && w.hi == was.hi) return;
      d.renderer->render_cell(column, row, c, defer);
      set_cell_words(drawn, cell_words(c));
      return;
    }
  }
  commit_cell_with_sizes(d, column, row, defer);
}

// Text and serial runs in rows without sizes mark their cells (Page::pending) instead
// of drawing them: a cell changed by several bytes is drawn once. draw_pending draws
// every marked cell that differs from its drawn copy. It runs before the dirty region is
// flushed, before anything else draws (sizes, the cursor, flashing) and when a decoder
// call returns, so no other module ever sees a cell waiting.
void draw_pending(Decoder& d, int first_row = 0, int last_row = kRowSlots - 1);
inline void settle(Decoder& d) {
  if (d.page.batch_row >= 0) commit_batch(d);
  if (d.page.pending_slots) draw_pending(d);
}
// Only what waits in rows first_row .. last_row (and the batch of a row with sizes).
inline void settle_rows(Decoder& d, int first_row, int last_row) {
  const Page& p = d.page;
  if (p.batch_row >= 0) commit_batch(d);
  if (p.pending_slots == 0) return;
  uint32_t mask = 0;
  for (int y = first_row; y <= last_row && y < kRowSlots; ++y) mask |= 1u << p.slot[y];
  if (p.pending_slots & mask) draw_pending(d, first_row, last_row);
}
inline void flush_page(Decoder& d) {
  settle(d);
  d.renderer->flush();
}

inline void flush_unless_optimising(Decoder& d) {
  if (!d.options.optimize) flush_page(d);
}

}  // namespace zeti
