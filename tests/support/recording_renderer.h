// A renderer that draws nothing and writes down what it was asked to draw, so tests
// see exactly which cells reach the screen and when the dirty region is flushed.
#pragma once

#include <string>
#include <vector>

#include "decoder/renderer.h"

namespace zeti_test {

struct RenderedCell {
  int column, row;
  zeti::GlyphCode glyph;
  uint8_t shown_size, fg, bg;
  bool operator==(const RenderedCell&) const = default;
};

class RecordingRenderer final : public zeti::Renderer {
 public:
  std::vector<RenderedCell> cells;
  std::vector<std::string> events;  // "flush", "page", "band 3", "dirty 0,1 40x2", ...
  int flushes = 0;

  void clear() {
    cells.clear();
    events.clear();
    flushes = 0;
  }
  bool drew(int column, int row) const;
  int draw_count(int column, int row) const;

  void render_cell(int column, int row, zeti::PageCell& cell, bool defer) override;
  void mark_cells_dirty(int column, int row, int columns, int rows) override;
  void mark_row_band_dirty(int row) override;
  void mark_page_dirty() override;
  void flush() override;
  void format_changed() override;
  void discard_glyphs(zeti::GlyphCode first, int count) override;
  void clear_flash_list() override;
  void flash_tick() override;
};

}  // namespace zeti_test
