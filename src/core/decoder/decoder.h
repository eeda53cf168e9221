// The CEPT decoder: one record holding the page model and every piece of decoder
// state, and the single entry decode_byte. A state is a plain routine that takes one
// byte and names the routine for the next byte (Decoder::state); nothing reads ahead.
//
//   ground --ESC--> escape --0x22/0x23/0x25/0x28..0x2B--> C1 invocation, full
//     |                |                                   attribute, terminal switch,
//     |                +--0x1F--> unit separator           designation
//     +--CSI (0x9B)--> csi --digit--> csi parameters --final--> ground
//     +--US--> unit separator --0x41..0x7F--> column --> ground
//                     +--0x23--> DRCS header ... / pattern transfer
//                     +--0x26--> colour definition / DRCS colour assignment
//                     +--0x2D--> format   +--0x2F--> reset   +--0x28--> extended position
//                     +--0x21, 0x29, 0x3E--> unit handlers (provider resources, FIF, TSW)
//                     +--other--> US wait (swallows bytes up to the next US)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "decoder/glyph_tables.h"
#include "decoder/page.h"
#include "decoder/renderer.h"

namespace zeti {

struct Decoder;
using DecoderStateFn = void (*)(Decoder&, uint8_t);

enum class TerminalMode : uint8_t { Cept = 0, Vt100 = 1 };

// The display options the decoder obeys (section DECODER of the settings).
struct DisplayOptions {
  uint8_t attributes = 0;  // ATTRIBUTES: 0 attribute display on, 1 off
  uint8_t concealed = 0;   // CONCEALED: 1 shows concealed text
  uint8_t boxed = 1;       // BOXED: 0 draws boxed cells on black
  uint8_t optimize = 1;    // OPTIMIZE: collect output in the dirty region until a flush
};

// The latest received text: a NUL-terminated string of at most 127 bytes.
struct TextCapture {
  std::array<uint8_t, 128> text{};
  uint8_t fill = 0;
};

// What a service break saves and restores: cursor through the VT100 colours.
struct CursorAttributes {
  uint16_t column = 0, row = 0;
  bool cursor_visible = true;
  bool wrap = true;
  PageCell templ = kDefaultCell;  // current attributes and the cell being written
  uint8_t colour_offset = 0;      // 0, 8, 16 or 24
  bool parallel = false;          // parallel attributes instead of serial
  bool serial_mosaic = false;
  uint8_t held_byte = 0;
  uint8_t flash_phase_counter = 1;  // 1-3
  uint8_t single_shift = 0;         // 0, 2 or 3
  uint8_t pending_diacritic = 0;
  uint8_t gl = 0, gr = 2;                       // invoked registers
  std::array<CharSetCode, 4> g = {0, 1, 2, 3};  // designations of G0-G3
  uint16_t saved_column = 0, saved_row = 0;     // VT100 saved cursor
  uint8_t vt_fg = 7, vt_bg = 0, vt_intensity = 0;
};

constexpr uint8_t kNoScrollArea = 99;

struct DecoderState : CursorAttributes {
  uint8_t scroll_top = 0, scroll_bottom = 23;  // 99/99: no scroll area
  bool implicit_scrolling = true;
  uint8_t repeat_count = 0;
  uint8_t last_byte = 0, last_single_shift = 0, last_diacritic = 0;
};

// One DRCS character: 12 pixel rows of 6 bytes (two pixels a byte, the left one in
// the high nibble; a nibble's bit n is colour plane n), then rows, width, colours.
struct DrcsSlot {
  std::array<uint8_t, 72> pattern;
  uint8_t rows, width, colours;
};
static_assert(sizeof(DrcsSlot) == 75, "a DRCS slot is 75 bytes");

struct DrcsTransfer {
  uint8_t set = 0;
  int index = 0;  // character code - 0x20
  uint8_t rows = 12, width = 12, row_offset = 0, colours = 2;
  uint8_t needed_planes = 0x11, step = 1;
  std::array<uint8_t, 72> pattern{};
  uint16_t last_row_mask = 0;  // pixels in bits 15..4, leftmost in bit 15
  uint16_t half_row_mask = 0;  // the first half of a 12-pixel row
  uint8_t row_index = 0, done_planes = 0, selected_planes = 0;
  bool half_row = false;
  // Characters defined during this transfer whose cells are redrawn when it ends.
  std::array<bool, 96> redraw{};
  bool any_redraw = false;
};

struct ColourDefinition {
  uint8_t number = 0;  // the start number being read
  uint8_t entry = 0, remaining = 0;
  bool second_byte = false;
  uint8_t first_byte = 0;
};

struct CsiParameters {
  std::array<uint8_t, 16> values{};
  uint8_t index = 0;
  uint16_t given = 0;  // bit i: parameter i had a digit (VT100 tells 0 from missing)
};

// A unit that another module receives after US 0x21, 0x29 or 0x3E. begin takes over
// the decoder state (and, for downloads, the block hook). A null begin means the
// feature is not there: US 0x21 then stays in the unit-separator state, the other two
// go to the US-wait state.
struct UnitHandler {
  void (*begin)(Decoder&, void* context) = nullptr;
  void* context = nullptr;
};
enum UnitHandlerIndex { kUnitProviderResources = 0, kUnitFif = 1, kUnitTelesoftware = 2 };

// Plain page text: for each byte, the glyph, code and set bytes a cell takes
// (cell_character), or 0 for a byte that is no plain character (a control, a
// non-spacing diacritic), with the sets in GL and GR it was built for.
struct TextTable {
  uint16_t key = 0xFFFF;  // the GL set | the GR set << 8
  std::array<CellCharacter, 256> characters{};
};

struct CursorDisplay {
  bool drawn = false;
  uint16_t column = 0, row = 0;
};

struct Decoder {
  Page page;
  DecoderState st;
  CursorAttributes service_break;
  DisplayOptions options;
  Renderer* renderer = nullptr;  // never null once decoder_init ran

  DecoderStateFn state = nullptr;
  DecoderStateFn block_hook = nullptr;  // receives the bytes of transparent blocks
  TerminalMode terminal_mode = TerminalMode::Cept;
  TerminalMode requested_mode = TerminalMode::Cept;
  TextCapture text_capture;
  uint16_t sub_count = 0;
  // CON (0x11) and the VT100 cursor-on sequence seen; the macro command WAIT CON
  // lowers it, CLEAR CON clears it.
  uint16_t cursor_on_count = 0;
  bool identification_requested = false;
  // VT100 mode: the reports the session answers, the scrolls waiting for the next
  // character (one per line feed on the last row), the national variant shown (German
  // or the plain ASCII signs; what is sent follows it), and DATEXJ (the line leads to
  // the videotex service), which allows the switch back to CEPT and picks the German
  // national variant.
  bool cursor_report_requested = false;
  bool third_report_requested = false;
  uint8_t vt_pending_scroll = 0;
  bool vt100_german = true;
  bool datexj = true;
  bool started = false;
  // false: no shortcut at all, the rules as written, byte by byte: no text runs, every
  // change committed at once through the full size rules and drawn at once, no field
  // runs, no batch, every clear clearing all of its rows. The tests and the fuzzer
  // compare the decoder with such a reference (decoder_compare.h).
  bool shortcuts = true;

  CursorDisplay cursor;
  CsiParameters csi;
  uint8_t designation_target = 0;
  bool designation_intermediate = false;
  uint8_t switch_step = 0;
  ScreenFormat applied_format;
  DrcsTransfer drcs;
  std::array<DrcsSlot, 96> drcs_memory{};
  ColourDefinition colour_definition;
  std::array<UnitHandler, 3> units;
  Vt100GlyphTable vt100_glyphs = kVt100GlyphTable;
  std::array<uint8_t, kColumns + 1> word{};  // read_word's buffer
  std::array<TextTable, 4> text_tables;
  uint8_t next_text_table = 0;  // the one built next
  uint8_t last_text_table = 0;  // the one used last
};

// Sets up a decoder drawing through renderer (NullRenderer when null) and resets it.
void decoder_init(Decoder& d, Renderer* renderer);

// Named states that other modules hand the decoder back to.
void state_ground(Decoder& d, uint8_t byte);
void state_unit_separator(Decoder& d, uint8_t byte);
void state_us_wait(Decoder& d, uint8_t byte);
void state_vt100_ground(Decoder& d, uint8_t byte);

// Decodes the leading bytes that a text run takes in the ground state (page text, and
// the shifts, repeats and serial attributes between it) and returns how many; the first
// byte it cannot take goes to decode_byte. None of them changes the SUB counter or the
// requested mode, so the pump checks those only around runs.
size_t decode_text_run_from(Decoder& d, const uint8_t* bytes, size_t count);
inline size_t decode_text_run(Decoder& d, const uint8_t* bytes, size_t count) {
  // A run starts at text or at a serial attribute (C1 but CSI). Most bytes that end a
  // run start a sequence (C0): they fail the first test.
  if (count == 0 || bytes[0] < 0x20 || bytes[0] == 0x9B || d.state != state_ground) return 0;
  return decode_text_run_from(d, bytes, count);
}

// One step of decode_byte and decode_bytes (count > 0): a text run, then the byte after
// it through the current state. (The pump takes the same two steps with its share of a
// run between them.) Returns how many bytes it took. Cells it changed may wait to be drawn:
// a feed ends with decode_finish.
inline size_t decode_next(Decoder& d, const uint8_t* bytes, size_t count) {
  size_t n = decode_text_run(d, bytes, count);
  if (n < count) d.state(d, bytes[n++]);
  return n;
}
// Draws what the bytes decoded so far left waiting (see draw_pending).
void decode_finish(Decoder& d);
// The only entry of the decoder for one byte; what it changed is drawn before it
// returns.
inline void decode_byte(Decoder& d, uint8_t byte) {
  decode_next(d, &byte, 1);
  decode_finish(d);
}
// Exactly what decode_byte does with each byte in turn, but a cell changed by several
// of the bytes is drawn once.
void decode_bytes(Decoder& d, const uint8_t* bytes, size_t count);

void decoder_reset(Decoder& d);
// Switches the terminal mode (and the requested one) with its format, colours, national
// variant, saved cursor and scroll area; the shell calls it when the requested mode
// differs from the mode.
void set_terminal_mode(Decoder& d, TerminalMode mode);
// The VT100 national variant: German umlauts on [ \ ] { | } ~, or the plain ASCII signs.
void set_vt100_national(Decoder& d, bool german);
// A screen format with wrap on, applied at once (the 40 and 80 column commands).
void set_screen_format(Decoder& d, ScreenFormatName format);
void attribute_reset(Decoder& d);
void show_cursor(Decoder& d, bool on);
void blink_tick(Decoder& d);

// Block hook values.
void block_hook_forward(Decoder& d, uint8_t byte);
void block_hook_discard(Decoder& d, uint8_t byte);

}  // namespace zeti
