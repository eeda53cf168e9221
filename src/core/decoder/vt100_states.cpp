// The VT100/ANSI terminal mode: its ground state, escape and CSI functions (cursor,
// erasing, rendition, screen modes, rectangle fill, reports), the switch back to
// CEPT, and set_terminal_mode. It writes into the same page model with the VT100
// character set (code 5, the whole byte) and ANSI colours.
#include <algorithm>

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

constexpr uint8_t kNationalPositions[] = {0x5B, 0x5C, 0x5D, 0x7B, 0x7C, 0x7D, 0x7E};
constexpr GlyphCode kGermanGlyphs[] = {91, 92, 93, 123, 124, 125, 126};    // Ä Ö Ü ä ö ü ß
constexpr GlyphCode kPlainGlyphs[] = {363, 364, 365, 379, 380, 381, 382};  // [ \ ] { | } ~

void empty_capture(Decoder& d) {
  d.text_capture.fill = 0;
  d.text_capture.text[0] = 0;
}

int count_of(const CsiParameters& p) {
  return p.values[0] == 0 ? 1 : p.values[0];
}

void vt_up(Decoder& d, int n) {
  for (; n > 0 && d.st.row > 0; --n) --d.st.row;
}

// A new line on the last row scrolls before the next character, once per line: two
// line feeds there scroll twice. More than the page's rows would only blank it again.
void vt_new_line(Decoder& d) {
  if (d.st.row < d.page.format.last_row) {
    ++d.st.row;
    return;
  }
  d.st.scroll_top = 0;
  d.st.scroll_bottom = d.page.format.last_row;
  if (d.vt_pending_scroll <= d.page.format.last_row) ++d.vt_pending_scroll;
}

// Cursor down (ESC [ n B) stops at the last row and leaves at most one scroll waiting,
// so a host's ESC [ 99 B to reach the bottom does not wipe the page.
void vt_down(Decoder& d, int n) {
  for (; n > 0; --n) {
    if (d.st.row < d.page.format.last_row) {
      ++d.st.row;
    } else {
      if (!d.vt_pending_scroll) vt_new_line(d);
      return;
    }
  }
}

void vt_right(Decoder& d, int n) {
  for (; n > 0; --n) {
    if (d.st.column < d.page.format.last_column) {
      ++d.st.column;
    } else if (d.st.wrap) {
      d.st.column = 0;
      vt_new_line(d);
    }
  }
}

void vt_left(Decoder& d, int n) {
  for (; n > 0; --n) {
    if (d.st.column > 0) {
      --d.st.column;
    } else if (d.st.wrap && d.st.row > 0) {
      d.st.column = d.page.format.last_column;
      vt_up(d, 1);
    }
  }
}

void vt_write(Decoder& d, uint8_t byte) {
  for (; d.vt_pending_scroll; --d.vt_pending_scroll) scroll_up(d);
  PageCell& t = d.st.templ;
  t.char_set = kSetVt100;
  t.code = byte;
  t.diacritic = 0;
  t.size = t.shown_size = 0;
  d.page.cell(d.st.column, d.st.row) = t;  // the protected bit means nothing here
  commit_cell(d, d.st.column, d.st.row, true);
  vt_right(d, 1);
  flush_unless_optimising(d);
}

void vt_colours_to_template(Decoder& d) {
  const int fg = d.st.vt_fg + d.st.vt_intensity;
  d.st.templ.fg = static_cast<uint8_t>(fg == 8 ? 15 : fg);
  d.st.templ.bg = static_cast<uint8_t>(d.st.vt_bg + 8);
}

void vt_colours_reset(Decoder& d) {
  d.st.vt_fg = 7;
  d.st.vt_bg = 0;
  d.st.vt_intensity = 0;
}

void select_rendition(Decoder& d) {
  const CsiParameters& p = d.csi;
  PageCell& t = d.st.templ;
  for (int i = 0; i <= p.index; ++i) {
    const uint8_t v = p.values[i];
    if (v == 0) {
      vt_colours_reset(d);
      t.flags &= ~(kFlagLining | kFlagConcealed);
      t.flash = 0;
      t.size = t.shown_size = 0;
    } else if (v == 1 || v == 2) {
      d.st.vt_intensity = v == 2 ? 8 : 0;
    } else if (v == 4) {
      t.flags |= kFlagLining;
    } else if (v == 5) {
      t.flash = kFlashNormal;
    } else if (v == 7) {
      std::swap(d.st.vt_fg, d.st.vt_bg);
    } else if (v == 8) {
      t.flags |= kFlagConcealed;
    } else if (v >= 30 && v <= 37) {
      d.st.vt_fg = v - 30;
    } else if (v >= 40 && v <= 47) {
      d.st.vt_bg = v - 40;
    }
  }
  vt_colours_to_template(d);
}

// ESC [ = p h / l: 2, 3, 6 the 80-column format, 7 wrap, 0, 1, 4, 5 the 40-column one.
void screen_mode(Decoder& d, bool set) {
  const CsiParameters& p = d.csi;
  const uint8_t mode = p.index >= 1 && (p.given >> p.index & 1) ? p.values[p.index] : 3;
  if (mode > 7) return;
  if (mode == 2 || mode == 3 || mode == 6)
    set_screen_format(d, ScreenFormatName::C);
  else if (mode == 7)
    d.st.wrap = set;
  else
    set_screen_format(d, ScreenFormatName::A);
  vt_colours_reset(d);
  d.st.templ.flags &= ~kFlagLining;
  d.st.templ.flash = 0;
  d.st.templ.size = d.st.templ.shown_size = 0;
}

void fill_rectangle(Decoder& d) {
  const CsiParameters& p = d.csi;
  const ScreenFormat& f = d.page.format;
  auto given = [&](int i) { return i <= p.index && (p.given >> i & 1); };
  const int top = std::min<int>(p.values[0] ? p.values[0] - 1 : 0, f.last_row);
  const int left = std::min<int>(p.values[1] ? p.values[1] - 1 : 0, f.last_column);
  const int height = given(2) ? p.values[2] : f.last_row + 1;
  const int width = given(3) ? p.values[3] : f.last_column + 1;
  const uint8_t fill = given(4) ? p.values[4] : 0x20;
  const int bottom = std::min(top + height - 1, int{f.last_row});
  const int right = std::min(left + width - 1, int{f.last_column});
  PageCell t = d.st.templ;
  t.char_set = kSetVt100;
  t.code = fill;
  t.diacritic = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      d.page.cell(x, y) = t;
      commit_cell(d, x, y, true);
    }
  }
  flush_unless_optimising(d);
}

void erase(Decoder& d, int from_column, int from_row, int to_column, int to_row) {
  clear_region(d, from_column, from_row, to_column, to_row);
}

void vt100_final(Decoder& d, uint8_t final) {
  const CsiParameters& p = d.csi;
  const ScreenFormat& f = d.page.format;
  DecoderState& s = d.st;
  switch (final) {
    case 'A': vt_up(d, count_of(p)); break;
    case 'B': vt_down(d, count_of(p)); break;
    case 'C': vt_right(d, count_of(p)); break;
    case 'D': vt_left(d, count_of(p)); break;
    case 'H': {
      const int row = p.values[0] ? p.values[0] - 1 : 0;
      const int column = p.index >= 1 && p.values[1] ? p.values[1] - 1 : 0;
      s.row = static_cast<uint16_t>(std::min(row, int{f.last_row}));
      s.column = static_cast<uint16_t>(std::min(column, int{f.last_column}));
      break;
    }
    case 'I': fill_rectangle(d); break;
    case 'J': {
      const int mode = (p.given & 1) ? p.values[0] : 2;
      if (mode == 0) erase(d, s.column, s.row, f.last_column, f.last_row);
      if (mode == 1) erase(d, 0, 0, s.column, s.row);
      if (mode == 2) erase(d, 0, 0, f.last_column, f.last_row);
      break;
    }
    case 'K': {
      const int mode = p.values[0];
      if (mode == 0) erase(d, s.column, s.row, f.last_column, s.row);
      if (mode == 1) erase(d, 0, s.row, s.column, s.row);
      if (mode == 2) erase(d, 0, s.row, f.last_column, s.row);
      break;
    }
    case 'h':
    case 'l': {
      const bool set = final == 'h';
      if (p.values[0] == 0x3D) {
        screen_mode(d, set);
      } else if (p.values[0] == 0x3F && (p.values[1] == 25 || !(p.given >> 1 & 1))) {
        s.cursor_visible = set;
        show_cursor(d, set);
        if (set) ++d.cursor_on_count;
      }
      break;
    }
    case 'm': select_rendition(d); break;
    case 'n':
      switch (p.values[0]) {
        case 0: set_vt100_national(d, false); break;
        case 1: set_vt100_national(d, true); break;
        case 5: d.identification_requested = true; break;
        case 6: d.cursor_report_requested = true; break;
        case 42: d.third_report_requested = true; break;
        default: break;
      }
      break;
    case 's':
      s.saved_column = s.column;
      s.saved_row = s.row;
      break;
    case 'u':
      s.column = std::min<uint16_t>(s.saved_column, f.last_column);
      s.row = std::min<uint16_t>(s.saved_row, f.last_row);
      break;
    default: break;
  }
}

// ESC % D ` @: back to CEPT (on a videotex line).
void state_vt100_switch_back(Decoder& d, uint8_t byte) {
  static constexpr uint8_t kSwitch[] = {0x44, 0x60, 0x40};
  if (byte != kSwitch[d.switch_step]) {
    d.state = state_vt100_ground;
    return;
  }
  if (++d.switch_step == sizeof kSwitch) {
    d.requested_mode = TerminalMode::Cept;
    d.state = state_vt100_ground;
  }
}

// The ground state of the present mode (CEPT while ESC [ from CEPT waits for the
// switch).
DecoderStateFn ground_of(const Decoder& d) {
  return d.terminal_mode == TerminalMode::Vt100 ? state_vt100_ground : state_ground;
}

// A byte that cannot continue a sequence (a control, a byte of the upper half) ends
// it unfinished and is taken as the ground state takes it, so a CR or ESC inside a
// broken sequence is not lost. DEL is ignored inside sequences.
void end_in_ground(Decoder& d, uint8_t byte) {
  if (byte == 0x7F) return;
  d.csi = CsiParameters{};
  d.state = ground_of(d);
  d.state(d, byte);
}

// ESC, intermediates (0x20-0x2F), waiting for the final byte (0x30-0x7E) that ends the
// sequence: designations such as ESC ( B and every other escape sequence of a host
// are taken whole and do nothing here.
void state_vt100_escape_intermediate(Decoder& d, uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x2F) return;
  if (byte >= 0x30 && byte <= 0x7E)
    d.state = state_vt100_ground;
  else
    end_in_ground(d, byte);
}

// A control sequence that is none of ours (private markers other than '=' and '?',
// sub-parameters, intermediates): the rest up to its final byte (0x40-0x7E) is taken
// and the function not carried out.
void state_vt100_csi_ignore(Decoder& d, uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x3F) return;
  if (byte >= 0x40 && byte <= 0x7E) {
    d.csi = CsiParameters{};
    d.state = ground_of(d);
  } else {
    end_in_ground(d, byte);
  }
}

// After ESC in VT100 mode:
//   [          -> CSI
//   # %        -> back to CEPT on a videotex line (else intermediates as any other)
//   0x20-0x2F  -> intermediates, up to the final byte
//   0x30-0x7E  -> the final byte of a two-byte sequence: done
//   other      -> the sequence ends, the byte taken by the ground state
void state_vt100_escape(Decoder& d, uint8_t byte) {
  if (byte == 0x5B) {
    d.csi = CsiParameters{};
    d.state = state_vt100_csi;
  } else if (byte == 0x23 && d.datexj) {
    d.requested_mode = TerminalMode::Cept;
    d.state = state_full_attribute;
  } else if (byte == 0x25 && d.datexj) {
    d.switch_step = 0;
    d.state = state_vt100_switch_back;
  } else if (byte >= 0x20 && byte <= 0x2F) {
    d.state = state_vt100_escape_intermediate;
  } else if (byte >= 0x30 && byte <= 0x7E) {
    d.state = state_vt100_ground;
  } else {
    end_in_ground(d, byte);
  }
}

}  // namespace

void state_vt100_ground(Decoder& d, uint8_t byte) {
  if (byte >= 0x20) {
    TextCapture& t = d.text_capture;
    if (t.fill < 127) {
      t.text[t.fill] = byte;
      t.text[++t.fill] = 0;
    }
    vt_write(d, byte);
    return;
  }
  switch (byte) {
    case 0x04:
      if (d.datexj) d.requested_mode = TerminalMode::Cept;
      break;
    case 0x08: vt_left(d, 1); break;
    case 0x09: vt_right(d, 1); break;
    case 0x0A: vt_new_line(d); break;
    case 0x0B: vt_up(d, 1); break;
    case 0x0C:
      empty_capture(d);
      erase(d, 0, 0, d.page.format.last_column, d.page.format.last_row);
      d.st.column = d.st.row = 0;
      break;
    case 0x0D:
      empty_capture(d);
      d.st.column = 0;
      break;
    case 0x1B:
      empty_capture(d);
      flush_page(d);
      d.state = state_vt100_escape;
      break;
    case 0x1E:
      empty_capture(d);
      d.st.column = d.st.row = 0;
      break;
    case 0x1F:
      empty_capture(d);
      d.state = state_unit_separator;
      if (d.datexj) d.requested_mode = TerminalMode::Cept;
      break;
    default: break;
  }
}

// The parameters (0x30-0x3F): digits accumulate (up to 255), ';' starts the next parameter, '='
// and '?' are parameters of their own; the other parameter bytes and intermediates
// make a sequence that is none of ours. A final byte (0x40-0x7E) carries the function
// out; then the ground state of the present mode.
void state_vt100_csi(Decoder& d, uint8_t byte) {
  CsiParameters& p = d.csi;
  if (byte >= 0x30 && byte <= 0x39) {
    // A value beyond a byte stays at 255 (ESC [ ? 1049 h must not read as 25).
    const bool full = p.values[p.index] > 25 || (p.values[p.index] == 25 && byte > 0x35);
    csi_digit(p, byte);
    if (full) p.values[p.index] = 255;
  } else if (byte == 0x3B || byte == 0x3D || byte == 0x3F) {
    if (byte != 0x3B) {
      p.values[p.index] = byte;
      p.given |= static_cast<uint16_t>(1u << p.index);
    }
    csi_next(p);
  } else if (byte >= 0x20 && byte <= 0x3F) {
    d.state = state_vt100_csi_ignore;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    d.state = ground_of(d);
    vt100_final(d, byte);
    p = CsiParameters{};
  } else {
    end_in_ground(d, byte);
  }
}

void set_vt100_national(Decoder& d, bool german) {
  d.vt100_german = german;
  for (size_t i = 0; i < sizeof kNationalPositions; ++i)
    d.vt100_glyphs[kNationalPositions[i]] = german ? kGermanGlyphs[i] : kPlainGlyphs[i];
  // A cell takes its glyph from the table when it is committed: the cells written
  // before show the variant now chosen at once, not at whichever commit reaches them.
  for (uint8_t code : kNationalPositions) redraw_cells_showing(d, kSetVt100, code, true);
  flush_unless_optimising(d);
}

void set_terminal_mode(Decoder& d, TerminalMode mode) {
  d.terminal_mode = d.requested_mode = mode;
  d.vt_pending_scroll = 0;
  if (mode == TerminalMode::Vt100) {
    set_screen_format(d, ScreenFormatName::C);
    set_vt100_national(d, d.datexj);
    vt_colours_reset(d);
    vt_colours_to_template(d);
    d.st.saved_column = d.st.saved_row = 0;
    d.st.scroll_top = 0;
    d.st.scroll_bottom = 23;
    // A sequence that asked for the switch (ESC [ ...) goes on in the new mode.
    if (d.state == state_ground) d.state = state_vt100_ground;
  } else {
    set_screen_format(d, ScreenFormatName::A);
    d.st.scroll_top = d.st.scroll_bottom = kNoScrollArea;
    if (d.state == state_vt100_ground) d.state = state_ground;
  }
}

}  // namespace zeti
