// Operations on the page model, and how a changed cell reaches the screen. The words,
// once:
//
// commit    Apply the size rules (size_rules.h) to one cell, resolve its glyph, compare
//           it with its drawn copy and, where they differ, copy it there and draw it;
//           a change of its shown size commits the neighbours it covers or uncovers.
//           commit_cell is the one entry for every writer. In a row without sizes it
//           takes a shortcut (glyph, comparison, drawing: no neighbour can be involved);
//           elsewhere, and with Decoder::shortcuts off, it is commit_full. commit_in_row
//           is commit_full for a run of cells in one row, looked up once (SizedRow)
//           after settle_around.
// pending   Cells of rows without sizes that text and serial runs changed and marked
//           (Page::pending) instead of committing: draw_pending compares and draws them,
//           so that a cell changed by several bytes is drawn once.
// batch     The same for a row with sizes: where open_batch finds that it gives the
//           page that committing each change would, the runs put their changed cells
//           into the batch (batch_cells) and commit_batch commits each once, in column
//           order.
// settle    Commit the batch and draw what is pending (settle; settle_rows for some
//           rows; settle_around before commit_full). Done before anything reads drawn
//           copies or pixels or draws over them (sizes, the cursor, flashing), before a
//           flush, and when a decoder call returns (decode_finish): no other module ever
//           sees a cell waiting.
// flush     Settle, then hand the renderer's dirty region to the window (flush_page;
//           flush_unless_optimising where the rules flush unless optimising).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "decoder/decoder.h"
#include "decoder/size_rules.h"

namespace zeti {

// commit_cell without its shortcut: the rows around settled first, then the full rules.
void commit_full(Decoder& d, int column, int row, bool defer);
// A row as its commits need it, looked up once for a run of cells. The rows around are
// settled before the first commit (settle_around); commits draw at once and leave
// nothing waiting, so they stay settled through the run.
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
// Draws what waits in rows row and row + 1 and in the batch, but not the cell itself,
// which the caller may just have changed: drawing it now would make its drawn copy
// equal to it, and the rules would take it for unchanged.
void settle_around(Decoder& d, int column, int row);
void commit_in_row(Decoder& d, const SizedRow& r, int column, bool defer);
// Before a run's first commit in a row with sizes: settles around the cell, and returns
// true when the run's cells go into the batch (batch_cells), false when each is
// committed at once (commit_in_row). The batch (Page::batch_row) is committed before
// the cursor leaves the row and before any byte but text and serial attributes
// (state_ground), and wherever the decoder settles. While it waits, a cell shows what
// it was last committed with, which is what the rules of its neighbours must see; a
// size run's request to show the size is kept aside.
bool open_batch(Decoder& d, const SizedRow& r, int column);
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
void commit_batch(Decoder& d);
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
// The same rows as a code page 437 text file of the PC: CR LF after each row. Cells
// without a text character are blanks, and the pictures a PC text reader takes as
// line ends or the end of the file stand in for their neighbours (the arrow right of
// 0x1A as the triangle 0x10).
std::string page_text_cp437(const Decoder& d);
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
inline bool commit_shortcut_applies(const Decoder& d, const PageCell& c, const PageCell& drawn,
                                    int row) {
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
// ever shown through commit_full, which marks the slot, and only clearing takes the mark
// away, with the cells and drawn copies. The drawn copy need not be looked at.
inline bool plain_character_blocked(const CellWords& w) {
  return (w.hi & kPlainBlockers) != 0;
}

// The shortcut (see commit_shortcut_applies): plain cells only need the glyph, the
// comparison and the renderer.
[[gnu::always_inline]] inline void commit_cell(Decoder& d, int column, int row, bool defer) {
  Page& p = d.page;
  if (static_cast<unsigned>(column) < kColumns && static_cast<unsigned>(row) < kRowSlots &&
      d.options.attributes == 0 && d.shortcuts) {
    const uint8_t slot = p.slot[row];
    p.mark_written(slot, column + 1);
    PageCell& c = p.cells[slot][column];
    PageCell& drawn = p.drawn[slot][column];
    if (commit_shortcut_applies(d, c, drawn, row)) {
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
  commit_full(d, column, row, defer);
}

// Draws every pending cell of the rows that differs from its drawn copy.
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
