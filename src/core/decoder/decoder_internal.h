// What the decoder's state files share among themselves; not for other modules.
#pragma once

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
