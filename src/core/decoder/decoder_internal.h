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
