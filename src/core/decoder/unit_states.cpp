// The unit-separator state and its units: cursor addressing, the identification
// request, the screen format, the resets and the service break.
#include <algorithm>

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

uint8_t limited(int value, int last) {
  return static_cast<uint8_t>(std::min(value, last));
}

// US row: the column byte. 0x41-0x7F give the column; any other byte leaves column 0.
void state_position_column(Decoder& d, uint8_t byte) {
  if (byte >= 0x41 && byte <= 0x7F) d.st.column = limited(byte - 0x41, d.page.format.last_column);
  d.state = state_ground;
}

// US 0x28 r h l: column = (h - 0x41) * 64 + (l - 0x41), for columns beyond 62.
void state_extended_low(Decoder& d, uint8_t byte) {
  if (byte >= 0x41 && byte <= 0x7F)
    d.st.column = limited(d.st.column + (byte - 0x41), d.page.format.last_column);
  else
    d.st.column = 0;
  d.state = state_ground;
}

void state_extended_high(Decoder& d, uint8_t byte) {
  d.st.column = byte >= 0x41 && byte <= 0x7F ? static_cast<uint16_t>((byte - 0x41) * 64) : 0;
  d.state = state_extended_low;
}

void state_extended_row(Decoder& d, uint8_t byte) {
  d.st.row = byte >= 0x41 && byte <= 0x7F ? limited(byte - 0x41, d.page.format.last_row) : 0;
  d.state = state_extended_high;
}

// US 0x20 0x40: the centre asks who we are.
void state_identification(Decoder& d, uint8_t byte) {
  if (byte == 0x40) d.identification_requested = true;
  d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
}

// US 0x2D: format bytes until the next US, which applies them.
void state_format(Decoder& d, uint8_t byte) {
  ScreenFormat& f = d.page.format;
  switch (byte) {
    case 0x41: f = screen_format(ScreenFormatName::A); break;
    case 0x42: f = screen_format(ScreenFormatName::B); break;
    case 0x43: f = screen_format(ScreenFormatName::C); break;
    case 0x44: f = screen_format(ScreenFormatName::D); break;
    case 0x70: d.st.wrap = true; break;
    case 0x71: d.st.wrap = false; break;
    case 0x1F:
      apply_format(d);
      d.state = state_unit_separator;
      break;
    default: break;
  }
}

void reset_character_sets(DecoderState& s) {
  s.serial_mosaic = false;
  s.gl = 0;
  s.gr = 2;
  s.g = {0, 1, 2, 3};
}

void reset_with_clearing(Decoder& d) {
  PageCell& t = d.st.templ;
  t.fg = 7;
  t.bg = 8;
  t.size = t.shown_size = 0;
  t.flags &= ~kFlagProtected;
  d.st.colour_offset = 0;
  ScreenFormat& f = d.page.format;
  f.last_row = 23;
  f.vertical_units = 10;
  f.rows24 = true;
  apply_format(d);
  clear_rows(d, 0, f.last_row);
  set_screen_background(d, 8);
  d.st.scroll_top = d.st.scroll_bottom = kNoScrollArea;
}

// US 0x2F 0x40 r: service break to row r; the state so far is kept for the return.
void state_service_break_row(Decoder& d, uint8_t byte) {
  DecoderState& s = d.st;
  d.service_break = s;
  attribute_reset(d);
  const int last = d.page.format.last_row;
  s.row = static_cast<uint16_t>(byte >= 0x41 && byte - 0x41 <= last ? byte - 0x41 : last);
  s.column = 0;
  s.parallel = false;
  reset_character_sets(s);
  d.state = state_ground;
}

// US 0x2F x: resets and the service break.
void state_reset(Decoder& d, uint8_t byte) {
  switch (byte) {
    case 0x40: d.state = state_service_break_row; return;
    case 0x41:
    case 0x42:
    case 0x43:
    case 0x44:
      if (byte <= 0x42) reset_with_clearing(d);
      reset_character_sets(d.st);
      d.st.parallel = byte == 0x42 || byte == 0x44;
      d.state = state_ground;
      return;
    case 0x4F:
      static_cast<CursorAttributes&>(d.st) = d.service_break;
      d.state = state_ground;
      return;
    case 0x1F: d.state = state_unit_separator; return;
    default: d.state = state_us_wait; return;
  }
}

void enter_unit(Decoder& d, UnitHandlerIndex unit) {
  const UnitHandler& h = d.units[unit];
  if (h.begin)
    h.begin(d, h.context);
  else if (unit != kUnitProviderResources)
    d.state = state_us_wait;
}

}  // namespace

void state_us_wait(Decoder& d, uint8_t byte) {
  if (byte == 0x1F) d.state = state_unit_separator;
}

void state_unit_separator(Decoder& d, uint8_t byte) {
  switch (byte) {
    case 0x1F: return;
    case 0x20: d.state = state_identification; return;
    case 0x21: enter_unit(d, kUnitProviderResources); return;
    case 0x23: d.state = state_drcs_header; return;
    case 0x26:
      d.colour_definition = ColourDefinition{};
      d.state = state_colour_definition;
      return;
    case 0x29: enter_unit(d, kUnitFif); return;
    case 0x2D:
      if (!d.st.wrap) {
        d.st.wrap = true;
        d.page.format = screen_format(ScreenFormatName::A);
      }
      d.state = state_format;
      return;
    case 0x2F: d.state = state_reset; return;
    case 0x3E: enter_unit(d, kUnitTelesoftware); return;
    case 0x28:
      attribute_reset(d);
      d.state = state_extended_row;
      return;
    default: break;
  }
  attribute_reset(d);
  if (byte >= 0x41 && byte <= 0x7F) {
    d.st.row = limited(byte - 0x41, d.page.format.last_row);
    d.st.column = 0;
    d.state = state_position_column;
  } else {
    d.state = state_us_wait;
  }
}

}  // namespace zeti
