/*
 * Sets a decoder up, feeds it bytes and keeps backgrounds, palette and screen format in step with
 * the renderer. decoder_init must run first: it puts a renderer in place and ends in
 * decoder_reset. decode_bytes then steps through the input with decode_next and draws what is left
 * waiting once, at the end. Colour changes go through rebuild_palette, whose mask selects what is
 * drawn again.
 */
#include "decoder/decoder.h"

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {
NullRenderer null_renderer;  // stateless: draws nothing
}  // namespace

void decoder_init(Decoder& d, Renderer* renderer) {
  d.renderer = renderer ? renderer : &null_renderer;
  d.applied_format = d.page.format;
  decoder_reset(d);
}

void decode_bytes(Decoder& d, const uint8_t* bytes, size_t count) {
  // decode_next takes at least one byte while any are left, so the loop ends; with count 0 only
  // decode_finish runs.
  for (size_t i = 0; i < count;) i += decode_next(d, bytes + i, count - i);
  decode_finish(d);
}

void decode_finish(Decoder& d) {
  settle(d);
}

void decoder_reset(Decoder& d) {
  d.state = state_ground;
  d.block_hook = block_hook_forward;
  // The cast assigns only the CursorAttributes part of st, so the scroll area, repeat count and
  // last-byte fields are set one by one below.
  static_cast<CursorAttributes&>(d.st) = CursorAttributes{};
  // Pages have no scroll area until they define one: centres write their footer into
  // the last cell of the last row, and that must not scroll the page. VT100 hosts
  // scroll the whole screen.
  const bool vt100 = d.terminal_mode == TerminalMode::Vt100;
  d.st.scroll_top = vt100 ? 0 : kNoScrollArea;
  d.st.scroll_bottom = vt100 ? 23 : kNoScrollArea;
  d.st.repeat_count = 0;
  d.st.last_byte = d.st.last_single_shift = d.st.last_diacritic = 0;
  d.text_capture = TextCapture{};
  d.cursor.drawn = false;
  clear_rows(d, 0, d.page.format.last_row);
  // Must come before set_screen_background, which copies its colour out of this table.
  d.page.colours = colour_table_reset_value();
  d.page.drcs_colours = kDrcsColourMapReset;
  set_screen_background(d, 8);
  palette_changed(d);
  d.started = true;
}

void attribute_reset(Decoder& d) {
  if (d.terminal_mode != TerminalMode::Cept) return;
  PageCell& t = d.st.templ;
  // Bits 7 and 8, matching the foreground 7 and background 8 set next.
  t.colour_mask = 0x180;
  t.fg = 7;
  t.bg = 8;
  t.size = t.shown_size = 0;
  t.flash = t.flash_phases = 0;
  t.flags &= 0xC0;
  d.st.serial_mosaic = false;
}

void block_hook_forward(Decoder& d, uint8_t byte) {
  d.state(d, byte);
}
void block_hook_discard(Decoder&, uint8_t) {}

void set_screen_background(Decoder& d, uint8_t colour) {
  Page& p = d.page;
  const Rgb rgb = p.colours[colour & 31];
  if (p.screen_background.index != colour) p.screen_background = {colour, rgb};
  for (int y = 0; y <= p.format.last_row; ++y) {
    if (p.row_background_of(y).index != colour) p.row_background_of(y) = {colour, rgb};
  }
  palette_changed(d);
}

void set_row_background(Decoder& d, int row, uint8_t colour) {
  Page& p = d.page;
  if (p.row_background_of(row).index == colour) return;
  p.row_background_of(row) = {colour, p.colours[colour & 31]};
  const uint32_t mask = rebuild_palette(p);
  if (mask & kBackgroundChanged) {
    d.renderer->mark_row_band_dirty(row);
  } else if (mask) {
    // With the background unchanged, only cells of this row whose colour_mask shares a bit with
    // the changed colours are marked.
    for (int x = 0; x <= p.format.last_column; ++x)
      if (p.cell(x, row).colour_mask & mask) d.renderer->mark_cells_dirty(x, row, 1, 1);
  }
  flush_unless_optimising(d);
}

void palette_changed(Decoder& d) {
  const uint32_t mask = rebuild_palette(d.page);
  if (mask) redraw_by_colours(d, mask, d.options.optimize);
}

void set_screen_format(Decoder& d, ScreenFormatName format) {
  d.page.format = screen_format(format);
  d.st.wrap = true;
  apply_format(d);
}

void apply_format(Decoder& d) {
  if (d.page.format == d.applied_format) return;
  d.applied_format = d.page.format;
  d.renderer->format_changed();
}

}  // namespace zeti
