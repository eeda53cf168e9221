// The one way the decoder reaches pixels. commit_cell and the cursor call render_cell;
// the page operations mark areas dirty and flush. The display module implements it;
// tests use a recording renderer; NullRenderer draws nothing.
#pragma once

#include <cstdint>

#include "decoder/page_cell.h"

namespace zeti {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // What drawing cost since the counter was last cleared, in cells drawn (a new layout
  // counts as a page of them). The pump bounds the decoding of one tick with it.
  uint32_t work = 0;
  // Draws one cell. Writes the cell's colour_mask, flash_phases and flags bit 6.
  virtual void render_cell(int column, int row, PageCell& cell, bool defer) = 0;
  // Draws cells[0] .. cells[count - 1] at columns column .. column + count - 1 of row:
  // the same as render_cell, deferred, for each in turn.
  virtual void render_cells(int column, int row, PageCell* cells, int count) {
    for (int i = 0; i < count; ++i) render_cell(column + i, row, cells[i], true);
  }
  // Joins the pixel area of a block of cells to the dirty region.
  virtual void mark_cells_dirty(int column, int row, int columns, int rows) = 0;
  // The band of a row across the whole window (a row background changed).
  virtual void mark_row_band_dirty(int row) = 0;
  // The whole window (page area and margins).
  virtual void mark_page_dirty() = 0;
  // Hands the dirty region to the window and empties it.
  virtual void flush() = 0;
  // The screen format changed: lay the page out anew.
  virtual void format_changed() = 0;
  // Cached glyph images of glyphs first .. first + count - 1 are stale.
  virtual void discard_glyphs(GlyphCode first, int count) = 0;
  // clear_rows empties the flash list.
  virtual void clear_flash_list() = 0;
  // Advances the flash phase and repaints the flashing cells.
  virtual void flash_tick() = 0;
};

class NullRenderer final : public Renderer {
 public:
  void render_cell(int, int, PageCell&, bool) override {}
  void render_cells(int, int, PageCell*, int) override {}
  void mark_cells_dirty(int, int, int, int) override {}
  void mark_row_band_dirty(int) override {}
  void mark_page_dirty() override {}
  void flush() override {}
  void format_changed() override {}
  void discard_glyphs(GlyphCode, int) override {}
  void clear_flash_list() override {}
  void flash_tick() override {}
};

}  // namespace zeti
