// Operations on the page model. commit_cell is the only path by which a changed cell
// reaches the screen: it applies the size rules against the neighbours, compares the
// cell with its drawn copy and only then calls the renderer.
#pragma once

#include <cstdint>
#include <string>

#include "decoder/decoder.h"

namespace zeti {

void commit_cell(Decoder& d, int column, int row, bool defer);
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
// Reads the word at (column, row) into the word buffer; true when it changed.
bool read_word(Decoder& d, int column, int row);

// True when a double-size neighbour paints over the position.
inline bool cell_covered(const Decoder& d, int column, int row) {
  if (d.options.attributes == 1) return false;
  const Page& p = d.page;
  return (row > 0 && (p.cell(column, row - 1).shown_size & kSizeDoubleHeight)) ||
         (column > 0 && (p.cell(column - 1, row).shown_size & kSizeDoubleWidth)) ||
         (row > 0 && column > 0 && p.cell(column - 1, row - 1).shown_size == kSizeDouble);
}
inline GlyphCode resolve_glyph(const Decoder& d, const PageCell& c) {
  if (c.diacritic != 0 && c.char_set == kSetPrimary) return compose_glyph(c.code, c.diacritic);
  if (c.char_set == kSetVt100) return d.vt100_glyphs[c.code];
  return glyph_for_code(c.char_set, c.code);
}

inline void flush_unless_optimising(Decoder& d) {
  if (!d.options.optimize) d.renderer->flush();
}

}  // namespace zeti
