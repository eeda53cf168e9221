// The page renderer: turns cells of the page model into the page's 8-bit pixel rows,
// keeps the dirty region, the flash phase and list, the loaded font and the display
// geometry, and hands repaints to the page window. It is the decoder's Renderer.
//
//   PageRenderer r;                       // owns the fonts and the geometry
//   page_renderer_attach(r, decoder, &window_port);
//   fonts_start(r.fonts, font_dir);
//   decoder_init(decoder, &r);
//   relayout(r, client_width, client_height);
//   ... decode_byte ... blink_tick ...
//   compose_page_image(decoder, r.geometry, image);   // what the window shows
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/decoder.h"
#include "decoder/renderer.h"
#include "display/dirty_region.h"
#include "display/flash.h"
#include "display/font_state.h"
#include "display/page_layout.h"
#include "platform/page_window_port.h"

namespace zeti {

// A new layout may load a font and re-size every pixel row: it costs about as much as
// drawing a page of cells, which its redraw then does as well.
constexpr uint32_t kLayoutWork = 2000;

struct PageRenderer final : Renderer {
  Decoder* decoder = nullptr;        // the page drawn; set by page_renderer_attach
  PageWindowPort* window = nullptr;  // null: nothing is shown anywhere
  FontState fonts;
  FlashList flash;
  int phase = 0;  // flash phase 0-5
  DirtyRegion dirty;
  bool repaint_due = false;  // something was invalidated since the last paint
  DisplayGeometry geometry;
  int forced_font = -1;        // a font list index that layouts keep, -1 to choose
  bool drcs_rows24 = true;     // the row map the cached DRCS images were built with
  int columns_shown = 0;       // the format's columns as last shown to the window
  std::vector<uint8_t> image;  // the glyph image being drawn, one class per pixel

  void render_cell(int column, int row, PageCell& cell, bool defer) override;
  void mark_cells_dirty(int column, int row, int columns, int rows) override;
  void mark_row_band_dirty(int row) override;
  void mark_page_dirty() override;
  void flush() override;
  void format_changed() override;
  void discard_glyphs(GlyphCode first, int count) override;
  void clear_flash_list() override;
  void flash_tick() override;
};

void page_renderer_attach(PageRenderer& r, Decoder& decoder, PageWindowPort* window);

// Draws one cell into the pixel rows and joins its rectangle to the dirty region;
// flushes unless deferred. Writes the cell's colour_mask, flash_phases and the
// four-colour DRCS flag. Nothing for a position outside the format or a glyph of
// kFirstUndrawnGlyph or more.
void render_cell(PageRenderer& r, int column, int row, PageCell& cell, bool defer);

// Invalidates the dirty region in the window and empties it. The paint itself waits
// for page_renderer_paint: a page that flushes at every cursor move (repeats, format
// switches) would otherwise repaint the window thousands of times a tick.
void flush_display(PageRenderer& r);

// Paints what was invalidated since the last call, once; the shell calls it at the
// end of every tick.
void page_renderer_paint(PageRenderer& r);

// Advances the flash phase (while the attribute display is on) and repaints the
// flashing cells whose look changes in the new phase.
void flash_tick(PageRenderer& r);

}  // namespace zeti
