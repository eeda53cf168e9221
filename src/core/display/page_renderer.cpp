/*
 * Carries the decoder's drawing calls over to cell drawing, the dirty region and the window. Drawn
 * cells and marked rectangles gather in one shared dirty region; flush_display hands it to the
 * window and sets repaint_due, and page_renderer_paint later answers however many flushes came
 * before with one update_now. The decoder must be attached before flash_tick runs, which follows
 * the pointer without a check; the window may be null.
 */
#include "display/page_renderer.h"

#include "decoder/page_ops.h"
#include "display/glyph_cache.h"

namespace zeti {

void page_renderer_attach(PageRenderer& r, Decoder& decoder, PageWindowPort* window) {
  r.decoder = &decoder;
  r.window = window;
}

void flush_display(PageRenderer& r) {
  if (r.dirty.empty) return;
  dirty_region_hand_over(r.dirty, r.window);
  r.repaint_due = true;
}

void page_renderer_paint(PageRenderer& r) {
  if (!r.repaint_due) return;
  r.repaint_due = false;
  if (r.window) r.window->update_now();
}

void flash_tick(PageRenderer& r) {
  Decoder& d = *r.decoder;
  if (d.options.attributes == 0) r.phase = (r.phase + 1) % kFlashPhases;
  // Drawing a flashing cell is what fills this list, so an empty list spares the scan of the whole
  // page.
  if (r.flash.entries.empty()) return;
  const ScreenFormat& f = d.page.format;
  const uint8_t bit = static_cast<uint8_t>(1u << r.phase);
  for (int y = 0; y <= f.last_row; ++y) {
    for (int x = 0; x <= f.last_column; ++x) {
      PageCell& c = d.page.cell(x, y);
      if (c.code == 0x20 || !(c.flash_phases & bit) || cell_covered(d, x, y)) continue;
      // Deferred, so the cells of one tick reach the window in a single flush after the loops.
      render_cell(r, x, y, c, true);
      d.page.drawn_cell(x, y) = c;  // the colour mask of this phase
    }
  }
  flush_display(r);
}

void PageRenderer::render_cell(int column, int row, PageCell& cell, bool defer) {
  ++work;
  // Without the qualifier the member's own name would hide the free function.
  zeti::render_cell(*this, column, row, cell, defer);
}

void PageRenderer::mark_cells_dirty(int column, int row, int columns, int rows) {
  const int w = fonts.font.width, h = fonts.font.height;
  mark_dirty(dirty, window, geometry.left + column * w, geometry.top + row * h, columns * w,
             rows * h, w, h);
}

void PageRenderer::mark_row_band_dirty(int row) {
  const int h = fonts.font.height;
  mark_dirty(dirty, window, 0, geometry.top + row * h, geometry.client_width, h, fonts.font.width,
             h);
}

void PageRenderer::mark_page_dirty() {
  mark_dirty(dirty, window, 0, 0, geometry.client_width, geometry.client_height, fonts.font.width,
             fonts.font.height);
}

void PageRenderer::flush() {
  flush_display(*this);
}

void PageRenderer::format_changed() {
  work += kLayoutWork;
  relayout(*this, geometry.client_width, geometry.client_height);
}

void PageRenderer::discard_glyphs(GlyphCode first, int count) {
  glyph_discard(fonts.cache, first, count);
}

void PageRenderer::clear_flash_list() {
  flash.entries.clear();
}

void PageRenderer::flash_tick() {
  zeti::flash_tick(*this);
}

}  // namespace zeti
