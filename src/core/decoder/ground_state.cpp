// The ground state in CEPT mode: C0 controls, graphic bytes (put_graphic, the rules as
// written), RPT, CAN and the C1 attributes in serial and parallel mode. Text runs
// (text_run.cpp) take most page text before it gets here; the serial attributes' runs
// are in serial_run.cpp.
#include <cstddef>

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

void capture_text(Decoder& d, uint8_t byte) {
  capture_bytes(d.text_capture, &byte, &byte + 1);
}

// Waits for the count byte of RPT: 0x41-0x7F repeat the last character count - 0x40
// times; any other byte repeats nothing.
void state_repeat(Decoder& d, uint8_t count) {
  d.state = state_ground;
  if (count >= 0x41 && count <= 0x7F) {
    DecoderState& s = d.st;
    for (size_t left = count - 0x40; left > 0;) {
      s.repeat_count = static_cast<uint8_t>(left);
      s.single_shift = s.last_single_shift;
      s.pending_diacritic = s.last_diacritic;
      size_t done = repeat_run(d, left);
      if (done == 0) {
        put_graphic(d, s.last_byte, true);
        done = 1;
      }
      left -= done;
    }
    s.repeat_count = 0;
  }
  flush_unless_optimising(d);
}

void ground_c0(Decoder& d, uint8_t byte) {
  DecoderState& s = d.st;
  switch (byte) {
    case 0x08: cursor_left(d); break;   // APB
    case 0x09: cursor_right(d); break;  // APF
    case 0x0A: cursor_down(d); break;   // APD
    case 0x0B: cursor_up(d); break;     // APU
    case 0x0C:                          // CS
      d.text_capture.fill = 0;
      clear_rows(d, 0, d.page.format.last_row);
      break;
    case 0x0D:  // APR
      d.text_capture.fill = 0;
      s.column = 0;
      break;
    case 0x0E: invoke_left(s, 1); break;  // LS1
    case 0x0F: invoke_left(s, 0); break;  // LS0
    case 0x11:                            // CON
      s.cursor_visible = true;
      show_cursor(d, true);
      ++d.cursor_on_count;
      break;
    case 0x12: d.state = state_repeat; break;  // RPT
    case 0x14:                                 // COF
      s.cursor_visible = false;
      show_cursor(d, false);
      break;
    case 0x18: clear_to_end_of_line(d, s.column, s.row); break;  // CAN
    case 0x19: s.single_shift = 2; break;                        // SS2
    case 0x1A:                                                   // SUB
      flush_page(d);
      ++d.sub_count;
      break;
    case 0x1B: d.state = state_escape; break;  // ESC
    case 0x1D: s.single_shift = 3; break;      // SS3
    case 0x1E:                                 // APH
      s.column = 0;
      s.row = 0;
      attribute_reset(d);
      break;
    case 0x1F:  // US
      d.text_capture.fill = 0;
      if (d.block_hook == block_hook_discard) d.block_hook = block_hook_forward;
      d.state = state_unit_separator;
      break;
    default: break;
  }
}

void parallel_c1(Decoder& d, uint8_t byte) {
  DecoderState& s = d.st;
  PageCell& t = s.templ;
  if (byte <= 0x87) {
    s.serial_mosaic = false;
    t.fg = static_cast<uint8_t>(s.colour_offset + (byte - 0x80));
  } else if (byte >= 0x8C && byte <= 0x8F) {
    t.size = t.shown_size = byte - 0x8C;
  } else if (byte >= 0x90 && byte <= 0x97) {
    t.bg = static_cast<uint8_t>(s.colour_offset + (byte - 0x90));
  } else {
    switch (byte) {
      case 0x88: t.flash = kFlashNormal; break;
      case 0x89: t.flash = 0; break;
      case 0x8A: t.flags &= ~kFlagBoxed; break;
      case 0x8B: t.flags |= kFlagBoxed; break;
      case 0x98: t.flags |= kFlagConcealed; break;
      case 0x99: t.flags &= ~kFlagLining; break;
      case 0x9A: t.flags |= kFlagLining; break;
      case 0x9C: t.flags &= ~kFlagInverted; break;
      case 0x9D: t.flags |= kFlagInverted; break;
      case 0x9E: t.bg = 8; break;
      case 0x9F: t.flags &= ~kFlagConcealed; break;
      default: break;
    }
  }
}

void serial_c1(Decoder& d, uint8_t byte) {
  DecoderState& s = d.st;
  const PageCell& here = d.page.cell(s.column, s.row);
  if (takes_held_mosaic(byte)) {
    s.held_byte = here.code;
    s.serial_mosaic = true;
  }
  FieldRun run;
  if (field_attribute(s, byte, here, run)) {
    if (byte <= 0x87) s.serial_mosaic = false;
    serial_run(d, run.field, run.mask, run.value);
  } else if (byte >= 0x8C && byte <= 0x8F) {
    serial_run(d, &PageCell::size, 0xFF, byte - 0x8C);
  } else if (byte == 0x9E) {  // hold mosaic
    fill_attribute_position(d);
  } else if (byte == 0x9F) {  // release mosaic
    fill_attribute_position(d);
    s.serial_mosaic = false;
  }
}

// Parallel mode: the phase of an incrementing or decrementing flash comes from the
// counter, which steps on with every cell written.
void flash_phase_step(DecoderState& s) {
  PageCell& t = s.templ;
  if (!(t.flash & (kFlashIncrement | kFlashDecrement))) return;
  t.flash = static_cast<uint8_t>((t.flash & ~(kFlashPhase1 | kFlashPhase2 | kFlashPhase3)) |
                                 (kFlashPhase1 << (s.flash_phase_counter - 1)));
  if (t.flash & kFlashIncrement)
    s.flash_phase_counter = s.flash_phase_counter == 3 ? 1 : s.flash_phase_counter + 1;
  else
    s.flash_phase_counter = s.flash_phase_counter == 1 ? 3 : s.flash_phase_counter - 1;
}

}  // namespace

void state_ground(Decoder& d, uint8_t byte) {
  // A batch only waits in the ground state, and only text and serial attributes keep it
  // open: any other byte, and the step out of the state, commit it first.
  if (d.page.batch_row >= 0 && ((byte & 0xE0) != 0x80 || byte == 0x9B)) commit_batch(d);
  if (byte < 0x20) {
    ground_c0(d, byte);
  } else if (byte >= 0x80 && byte < 0xA0) {
    if (byte == 0x9B)
      d.state = state_csi;
    else if (d.st.parallel)
      parallel_c1(d, byte);
    else
      serial_c1(d, byte);
  } else {
    // Every feed offers text to decode_text_run first: what comes here takes the
    // general steps.
    capture_text(d, byte);
    put_graphic(d, byte, d.options.optimize);
  }
}

void put_graphic(Decoder& d, uint8_t byte, bool defer) {
  DecoderState& s = d.st;
  s.last_byte = byte;
  s.last_single_shift = s.single_shift;
  s.last_diacritic = s.pending_diacritic;

  CharSetCode set;
  if (s.single_shift) {
    set = s.g[s.single_shift];
    s.single_shift = 0;
  } else if (s.serial_mosaic) {
    set = kSetSerialMosaic;
  } else {
    set = s.g[byte & 0x80 ? s.gr : s.gl];
  }

  const uint8_t code = byte & 0x7F;
  if (set == kSetSupplementary && code >= 0x40 && code <= 0x4F) {
    s.pending_diacritic = code & 0x0F;  // non-spacing: waits for the next character
  } else {
    int row = s.row;
    if (s.parallel && (s.templ.size & kSizeDoubleHeight) && row > 0) --row;
    PageCell& c = d.page.cell(s.column, row);
    if (!(c.flags & kFlagProtected)) {
      CellWords w = cell_words(c);  // by words, for commit_cell (see CellWords)
      set_cell_byte(w, offsetof(PageCell, code), code);
      set_cell_byte(w, offsetof(PageCell, char_set), set);
      set_cell_byte(w, offsetof(PageCell, diacritic), s.pending_diacritic);
      set_cell_words(c, w);
      if (s.parallel) {
        s.templ.code = c.code;
        s.templ.char_set = c.char_set;
        s.templ.diacritic = c.diacritic;
        s.templ.shown_size = s.templ.size;
        flash_phase_step(s);
        c = s.templ;
      }
    }
    commit_cell(d, s.column, row, true);
    s.pending_diacritic = 0;
    const bool wide = c.size & kSizeDoubleWidth;
    cursor_right(d);
    if (wide && s.column != 0) cursor_right(d);
  }
  if (!defer) flush_page(d);
}

void clear_to_end_of_line(Decoder& d, int column, int row) {
  PageCell& t = d.st.templ;
  Page& p = d.page;
  const uint8_t slot = p.slot[row];
  PageCell* const line = p.cells[slot].data();
  const PageCell* const drawn = p.drawn[slot].data();
  const PageCell keep = line[column];
  t = kDefaultCell;
  t.colour_mask = keep.colour_mask;
  t.fg = keep.fg;
  t.bg = keep.bg;
  // In a row without sizes the cells take the template as words and are drawn with the
  // row (commit_row); otherwise each is committed. commit_row leaves out the rows below
  // the format's last one, which a scroll area from a larger format can still clear.
  const bool plain = d.shortcuts && d.options.attributes == 0 && row <= p.format.last_row &&
                     row_without_sizes(p, row);
  const CellWords words = cell_words(t);
  for (int x = column; x <= p.format.last_column; ++x) {
    PageCell& c = line[x];
    if (c.flags & kFlagProtected) continue;
    if (plain && drawn[x].shown_size == 0) {
      set_cell_words(c, words);
      continue;
    }
    c = t;
    commit_cell(d, x, row, true);
  }
  commit_row(d, row, d.options.optimize);
}

}  // namespace zeti
