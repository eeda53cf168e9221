/*
 * Logs drawing requests in two lists: cells holds what was drawn, events the order of dirty marks,
 * flushes and other calls. Drawing a cell adds no event of its own unless it is not deferred, when
 * a flush follows at once.
 */
#include "support/recording_renderer.h"

namespace zeti_test {

bool RecordingRenderer::drew(int column, int row) const {
  return draw_count(column, row) > 0;
}

int RecordingRenderer::draw_count(int column, int row) const {
  int n = 0;
  // Each match adds 1, so a cell drawn twice since the last clear() counts twice.
  for (const RenderedCell& c : cells) n += c.column == column && c.row == row;
  return n;
}

void RecordingRenderer::render_cell(int column, int row, zeti::PageCell& cell, bool defer) {
  // Copies the values, so later changes to the page cell leave the record alone.
  cells.push_back({column, row, cell.glyph, cell.shown_size, cell.fg, cell.bg});
  if (!defer) flush();
}

void RecordingRenderer::mark_cells_dirty(int column, int row, int columns, int rows) {
  events.push_back("dirty " + std::to_string(column) + "," + std::to_string(row) + " " +
                   std::to_string(columns) + "x" + std::to_string(rows));
}

void RecordingRenderer::mark_row_band_dirty(int row) {
  events.push_back("band " + std::to_string(row));
}
void RecordingRenderer::mark_page_dirty() {
  events.push_back("page");
}

void RecordingRenderer::flush() {
  ++flushes;
  events.push_back("flush");
}

void RecordingRenderer::format_changed() {
  events.push_back("format");
}

void RecordingRenderer::discard_glyphs(zeti::GlyphCode first, int count) {
  events.push_back("discard " + std::to_string(first) + "+" + std::to_string(count));
}

void RecordingRenderer::clear_flash_list() {}
void RecordingRenderer::flash_tick() {
  events.push_back("flash");
}

}  // namespace zeti_test
