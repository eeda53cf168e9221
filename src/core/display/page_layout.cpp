/*
 * Fits the page to a client area: it picks the font, centres the page, resizes the pixel rows and
 * redraws everything. The order matters, since the cell size comes from the font just loaded, and
 * the rows must have their new stride and height before redraw_all. When neither font, rectangle
 * nor row size has changed, it stops before touching the pixels.
 */
#include "display/page_layout.h"

#include <algorithm>
#include <cstdio>

#include "decoder/page_ops.h"
#include "display/font_choice.h"
#include "display/font_load.h"
#include "display/page_renderer.h"

namespace zeti {

void relayout(PageRenderer& r, int client_width, int client_height) {
  Decoder& d = *r.decoder;
  Page& p = d.page;
  const ScreenFormat& f = p.format;
  DisplayGeometry& g = r.geometry;
  g.client_width = std::max(client_width, 0);
  g.client_height = std::max(client_height, 0);

  const int index = r.forced_font >= 0
                        ? r.forced_font
                        : choose_font(f.last_column, f.last_row, g.client_width, g.client_height);
  const bool new_font = index != r.fonts.font.index;
  if (new_font) {
    r.flash.entries.clear();
    load_font(r.fonts, index);  // also the pattern maps; a failure leaves blank glyphs
    if (r.window) {
      char text[16];
      std::snprintf(text, sizeof text, "%02dx%02d", r.fonts.font.width, r.fonts.font.height);
      r.window->show_font_size(text);
    }
  }
  const int w = r.fonts.font.width, h = r.fonts.font.height;
  // DRCS images depend on the row map of the format, not only on the cell size.
  if (r.drcs_rows24 != f.rows24) {
    // After a font change load_font has already emptied the cache; this discard matters when only
    // the format changes.
    glyph_discard(r.fonts.cache, kFirstDrcsGlyph, kFirstUndrawnGlyph - kFirstDrcsGlyph);
    r.drcs_rows24 = f.rows24;
  }

  const int page_width = (f.last_column + 1) * w, page_height = (f.last_row + 1) * h;
  if (r.window && r.columns_shown != f.last_column + 1) {
    r.columns_shown = f.last_column + 1;
    r.window->show_columns(r.columns_shown);
  }
  // The added 1 puts an odd spare pixel on the left: client width 485 and page width 480 give left
  // = 3. Left and top turn negative when a forced font's page is clearly larger than the client
  // area.
  const int left = (g.client_width - page_width + 1) / 2;
  const int top = (g.client_height - page_height + 1) / 2;
  const int right = left + page_width - 1, bottom = top + page_height - 1;
  // Rounds the row length up to a multiple of 4, for example 482 to 484.
  const int stride = (page_width + 3) & ~3;
  const bool same_rect = g.left == left && g.top == top && g.right == right && g.bottom == bottom;
  // The client size is already stored by now, so a resize from 485 to 486 around a 480-pixel page
  // keeps left = 3 and ends here with the new size recorded.
  if (!new_font && same_rect && p.pixel_stride == stride && p.cell_height == h) return;

  g.left = left;
  g.top = top;
  g.right = right;
  g.bottom = bottom;
  g.page_width = page_width;
  g.page_height = page_height;
  p.pixel_stride = stride;
  p.cell_height = h;
  // Value 8 shows the row background in compose_page_image, so pixels not drawn again stay
  // transparent.
  for (auto& pixels : p.pixels) pixels.assign(static_cast<size_t>(stride) * h, 8);
  r.image.assign(static_cast<size_t>(w) * h, 0);
  d.cursor.drawn = false;  // its pixels are gone with the old rows
  redraw_all(d, true);
  // This leaves r.dirty empty, with nothing collected under the old layout, before the whole page
  // is marked.
  dirty_region_hand_over(r.dirty, r.window);
  r.mark_page_dirty();
  flush_display(r);
}

}  // namespace zeti
