// What the decoder's state files share among themselves; not for other modules.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decoder/page_ops.h"

namespace zeti {

// Cursor movement within the screen format; APD and APU scroll an area.
void cursor_left(Decoder& d);
void cursor_right(Decoder& d);
void cursor_down(Decoder& d);
void cursor_up(Decoder& d);
void scroll_up(Decoder& d);
void scroll_down(Decoder& d);

void put_graphic(Decoder& d, uint8_t byte, bool defer);
void clear_to_end_of_line(Decoder& d, int column, int row);
void fill_attribute_position(Decoder& d);

// Locking shifts invoke G0 to G3 into GL (LS0 to LS3) or G1 to G3 into GR (LS1R to
// LS3R); every one of them ends serial mosaic mode.
inline void invoke_left(DecoderState& s, uint8_t set) {
  s.serial_mosaic = false;
  s.gl = set;
}
inline void invoke_right(DecoderState& s, uint8_t set) {
  s.serial_mosaic = false;
  s.gr = set;
}

// The serial run rule: from the cursor rightwards, the cells whose (field & mask)
// equals that of the cell at the cursor take value; then the attribute position is
// filled.
void serial_run(Decoder& d, uint8_t PageCell::*field, uint8_t mask, uint8_t value);

// Shared by the ground state, the text runs (text_run.cpp) and the serial runs
// (serial_run.cpp).

// Appends text bytes from .. to - 1 to the text capture, as far as it holds them.
inline void capture_bytes(TextCapture& t, const uint8_t* from, const uint8_t* to) {
  const size_t kept = std::min<size_t>(static_cast<size_t>(to - from), 127 - t.fill);
  if (kept == 0) return;
  std::memcpy(&t.text[t.fill], from, kept);
  t.fill = static_cast<uint8_t>(t.fill + kept);
  t.text[t.fill] = 0;
}

// A serial attribute that sets one field and changes no size: the field, the bits it
// sets and their value (a mosaic colour also takes the held mosaic, see
// takes_held_mosaic). Such attributes also go on inside a text run. False for the sizes,
// hold and release, which set no field.
struct FieldRun {
  uint8_t PageCell::*field;
  uint8_t mask, value;
};
inline bool field_attribute(const DecoderState& s, uint8_t byte, const PageCell& here,
                            FieldRun& run) {
  if (byte <= 0x87 || (byte >= 0x90 && byte <= 0x97)) {  // alphanumeric and mosaic colours
    run = {&PageCell::fg, 0xFF, static_cast<uint8_t>(s.colour_offset + (byte & 7))};
    return true;
  }
  switch (byte) {
    case 0x88: run = {&PageCell::flash, 0xFF, kFlashNormal}; return true;
    case 0x89: run = {&PageCell::flash, 0xFF, 0}; return true;
    case 0x8A: run = {&PageCell::flags, kFlagBoxed, 0}; return true;
    case 0x8B: run = {&PageCell::flags, kFlagBoxed, kFlagBoxed}; return true;
    case 0x98: run = {&PageCell::flags, kFlagConcealed, kFlagConcealed}; return true;
    case 0x99: run = {&PageCell::flags, kFlagLining, 0}; return true;
    case 0x9A: run = {&PageCell::flags, kFlagLining, kFlagLining}; return true;
    case 0x9C: run = {&PageCell::bg, 0xFF, s.colour_offset}; return true;
    case 0x9D: run = {&PageCell::bg, 0xFF, here.fg}; return true;
    default: return false;
  }
}

// The mosaic colours and hold mosaic take the byte of the cell at the cursor as the held
// mosaic and turn serial mosaic mode on, before their run.
inline bool takes_held_mosaic(uint8_t byte) {
  return (byte >= 0x90 && byte <= 0x97) || byte == 0x9E;
}

// A serial attribute's run in a row without sizes, for the field at base in the cells
// (base points into the row's first cell): from `column` on, the cells whose field bits
// in mask equal those of the cell at `column` take value; they are marked for drawing.
void mark_field_run(Page& p, uint8_t slot, int column, uint8_t* base, uint8_t mask, uint8_t value);

// RPT's repetitions as a text run where it can take them (put_plain_run with the same
// byte): returns how many of the count it wrote, 0 where put_graphic must.
size_t repeat_run(Decoder& d, size_t count);

void set_screen_background(Decoder& d, uint8_t colour);
void set_row_background(Decoder& d, int row, uint8_t colour);
// Remembers the format and lays the page out anew when it differs from the last one.
void apply_format(Decoder& d);
// Palette rebuilt from the model, then the cells showing changed colours redrawn.
void palette_changed(Decoder& d);

// The parameters of a control sequence (both modes): a digit adds to the present
// parameter and marks it given; ';' starts the next one at 0 while there is room.
inline void csi_digit(CsiParameters& p, uint8_t byte) {
  p.values[p.index] = static_cast<uint8_t>(p.values[p.index] * 10 + (byte - 0x30));
  p.given |= static_cast<uint16_t>(1u << p.index);
}
inline void csi_next(CsiParameters& p) {
  if (p.index + 1u < p.values.size()) p.values[++p.index] = 0;
}

// Sequence states reached from the ground state.
void state_escape(Decoder& d, uint8_t byte);
void state_full_attribute(Decoder& d, uint8_t byte);
// ESC [ parameters, in either mode; the final byte is a VT100 function.
void state_vt100_csi(Decoder& d, uint8_t byte);
void state_csi(Decoder& d, uint8_t byte);
void state_drcs_header(Decoder& d, uint8_t byte);
void state_drcs_pattern(Decoder& d, uint8_t byte);
void state_colour_definition(Decoder& d, uint8_t byte);

}  // namespace zeti
