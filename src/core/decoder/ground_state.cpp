// The ground state in CEPT mode: C0 controls, graphic bytes and the C1 attributes in
// serial and parallel mode.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

template <size_t Step>
size_t put_plain_run(Decoder& d, const uint8_t* bytes, size_t count);

// Appends text bytes from .. to - 1 to the text capture, as far as it holds them.
void capture_bytes(TextCapture& t, const uint8_t* from, const uint8_t* to) {
  const size_t kept = std::min<size_t>(static_cast<size_t>(to - from), 127 - t.fill);
  if (kept == 0) return;
  std::memcpy(&t.text[t.fill], from, kept);
  t.fill = static_cast<uint8_t>(t.fill + kept);
  t.text[t.fill] = 0;
}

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
      size_t done = d.shortcuts ? put_plain_run<0>(d, &s.last_byte, left) : 0;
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

// Sets the fields (one every 16 bytes from f, before stop) that are `first` to value,
// up to the first that is not; returns where the run ended. Runs are long (to the end of
// the row, mostly): four cells per test of the end.
uint8_t* fill_field_run(uint8_t* f, uint8_t* const stop, uint8_t first, uint8_t value) {
  constexpr ptrdiff_t kCell = sizeof(PageCell);
  for (; stop - f >= 4 * kCell; f += 4 * kCell) {
    if (f[0] != first) return f;
    f[0] = value;
    if (f[kCell] != first) return f + kCell;
    f[kCell] = value;
    if (f[2 * kCell] != first) return f + 2 * kCell;
    f[2 * kCell] = value;
    if (f[3 * kCell] != first) return f + 3 * kCell;
    f[3 * kCell] = value;
  }
  for (; f < stop && *f == first; f += kCell) *f = value;
  return f;
}

// A serial attribute's run in a row without sizes, for the field at base in the cells
// (base points into the row's first cell): from `column` on, the cells whose field bits
// in mask equal those of the cell at `column` take value; they are marked for drawing.
void mark_field_run(Page& p, uint8_t slot, int column, uint8_t* base, uint8_t mask, uint8_t value) {
  constexpr size_t kCell = sizeof(PageCell);
  const uint8_t first = base[column * kCell] & mask;
  value &= mask;
  if (first == value) return;  // changes no cell
  const int end = p.format.last_column + 1;
  p.mark_written(slot, end);
  uint8_t* f = base + column * kCell;
  uint8_t* const stop = base + end * kCell;
  if (mask == 0xFF) {  // a whole field: colours, flash
    f = fill_field_run(f, stop, first, value);
  } else {
    for (; f < stop && (*f & mask) == first; f += kCell)
      *f = static_cast<uint8_t>((*f & ~mask) | value);
  }
  const int x = static_cast<int>((f - base) / kCell);
  if (x > column) p.mark_pending(slot, column, x);
}

// A serial attribute that sets one field and changes no size: the field, the bits it
// sets and their value (a mosaic colour also takes the held mosaic, see
// takes_held_mosaic). Such attributes also go on inside a text run. False for the sizes,
// hold and release, which set no field.
struct FieldRun {
  uint8_t PageCell::*field;
  uint8_t mask, value;
};
bool field_attribute(const DecoderState& s, uint8_t byte, const PageCell& here, FieldRun& run) {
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

// The character bits of every byte for the sets in GL and GR, from a small cache: a
// page switches among few pairs (text, mosaics, DRCS).
const CellCharacter* find_text_table(Decoder& d, uint16_t key, CharSetCode left,
                                     CharSetCode right) {
  for (uint8_t i = 0; i < d.text_tables.size(); ++i) {
    if (d.text_tables[i].key != key) continue;
    d.last_text_table = i;
    return d.text_tables[i].characters.data();
  }
  d.last_text_table = d.next_text_table;
  TextTable& t = d.text_tables[d.next_text_table];
  d.next_text_table = static_cast<uint8_t>((d.next_text_table + 1) % d.text_tables.size());
  t.key = key;
  for (int byte = 0; byte < 256; ++byte) {
    const auto code = static_cast<uint8_t>(byte & 0x7F);
    const CharSetCode set = byte & 0x80 ? right : left;
    // VT100 cells resolve through the decoder's own table: commit_cell does that.
    const bool general =
        code < 0x20 || set == kSetVt100 || (set == kSetSupplementary && (code & 0xF0) == 0x40);
    t.characters[byte] =
        general ? 0 : cell_character(character_bits(glyph_for_code(set, code), code, set));
  }
  return t.characters.data();
}
// The table used last is nearly always the one asked for.
inline const CellCharacter* text_table(Decoder& d, CharSetCode left, CharSetCode right) {
  const uint16_t key = static_cast<uint16_t>(left | right << 8);
  const TextTable& last = d.text_tables[d.last_text_table];
  return last.key == key ? last.characters.data() : find_text_table(d, key, left, right);
}

// The character table for the sets now invoked; serial mosaic mode forces its own set.
inline const CellCharacter* run_table(Decoder& d) {
  const DecoderState& s = d.st;
  return s.serial_mosaic ? text_table(d, kSetSerialMosaic, kSetSerialMosaic)
                         : text_table(d, s.g[s.gl], s.g[s.gr]);
}

// The text state of a run, kept in locals while it lasts: the single shift and the
// diacritic for the next byte, those of the last character and the character itself
// (what RPT repeats), the character table of the sets invoked, and where the text not
// yet captured starts.
struct RunState {
  uint8_t shift, pending, last_shift, last_diacritic, last_byte;
  const CellCharacter* characters;
  const uint8_t* text;
};

// A plain character (an entry of a character table) into a cell of a row without sizes:
// its character bytes as they are, and no diacritic.
inline void put_plain_cell(PageCell& c, CellCharacter character) {
  char* const cell = reinterpret_cast<char*>(&c);
  std::memcpy(cell + kGlyphOffset, &character, 4);
  cell[offsetof(PageCell, diacritic)] = 0;
}

// RPT with its count byte in the same feed: the last character again, count - 0x40
// times, where it has neither single shift nor diacritic, takes the shortcut into every
// cell and leaves the cursor in the row (a repeat wraps even with wrapping off). False
// leaves everything to the state routines.
bool repeat_in_run(RunState& r, PageCell* line, int& x, int last, const uint8_t* at,
                   const uint8_t* end) {
  if (end - at < 2 || (r.shift | r.pending | r.last_shift | r.last_diacritic) != 0) return false;
  const int count = at[1] - 0x40;
  const CellCharacter character = r.characters[r.last_byte];
  if (count < 1 || count > 0x3F || character == 0 || x + count > last) return false;
  for (int i = 0; i < count; ++i)
    if (plain_character_blocked(cell_words(line[x + i]))) return false;
  for (int i = 0; i < count; ++i) put_plain_cell(line[x + i], character);
  x += count;
  return true;
}

// A serial attribute inside a run, with exactly the effect of serial_c1: the colours,
// flash, boxing, concealing, lining and backgrounds set their field from the cursor on;
// the mosaic colours and hold mosaic take the cell's byte as the held mosaic and turn
// serial mosaic mode on, release turns it off after its position; an alphanumeric colour
// turns it off before. The attribute's position then shows the held mosaic in serial
// mosaic mode and keeps its character otherwise. False, with nothing changed, for sizes
// and CSI, in the last column, at a double-width position, and where the held mosaic
// would need the general steps (a single shift or diacritic waiting, a cell that takes no
// plain character).
bool take_attribute(Decoder& d, RunState& r, uint8_t slot, PageCell* line, int x, int last,
                    uint8_t byte) {
  DecoderState& s = d.st;
  if (x >= last) return false;
  PageCell& here = line[x];
  // A double-width position moves the cursor by two (fill_attribute_position).
  if (here.size & kSizeDoubleWidth) return false;
  FieldRun run;
  const bool field = field_attribute(s, byte, here, run);
  const bool hold = takes_held_mosaic(byte);
  if (!field && !hold && byte != 0x9F) return false;
  // The position shows the held mosaic where serial mosaic mode is on when it is filled:
  // decided before anything changes.
  const bool shows_held = hold || (s.serial_mosaic && byte > 0x87);
  const uint8_t held = hold ? here.code : s.held_byte;
  CellCharacter character = 0;
  if (shows_held) {
    character = text_table(d, kSetSerialMosaic, kSetSerialMosaic)[held];
    if ((r.shift | r.pending) != 0 || character == 0 || plain_character_blocked(cell_words(here))) {
      r.characters = run_table(d);  // the lookup may have taken the run's table
      return false;
    }
  }
  const bool mosaic = s.serial_mosaic;
  if (hold) {
    s.held_byte = held;
    s.serial_mosaic = true;
  }
  if (byte <= 0x87) s.serial_mosaic = false;
  if (field) mark_field_run(d.page, slot, x, &(line[0].*run.field), run.mask, run.value);
  if (shows_held) {
    put_plain_cell(here, character);
    r.last_byte = held;
    r.last_shift = r.last_diacritic = 0;
  }
  if (byte == 0x9F) s.serial_mosaic = false;
  // Without a lookup and with the set as it was, the run's table still holds.
  if (shows_held || s.serial_mosaic != mosaic) r.characters = run_table(d);
  return true;
}

// The controls that go on inside a text run in a row without sizes, with exactly the
// effect of their state routines: SS2 and SS3, LS0 and LS1, RPT (repeat_in_run) and the
// serial attributes (take_attribute). Returns how many bytes it took; 0 for any other
// control, or where the state routine must do it, and while a batch waits (which such a
// byte would commit first).
size_t take_control(Decoder& d, RunState& r, uint8_t slot, PageCell* line, int& x, int last,
                    const uint8_t* at, const uint8_t* end) {
  if (d.page.batch_row >= 0) return 0;
  const uint8_t byte = *at;
  size_t taken = 1;
  switch (byte) {
    case 0x19: r.shift = 2; break;  // SS2
    case 0x1D: r.shift = 3; break;  // SS3
    case 0x0E:                      // LS1
    case 0x0F:                      // LS0
      invoke_left(d.st, byte == 0x0E ? 1 : 0);
      r.characters = run_table(d);
      break;
    case 0x12:  // RPT
      if (!repeat_in_run(r, line, x, last, at, end)) return 0;
      taken = 2;
      break;
    default:
      if (byte < 0x80 || !take_attribute(d, r, slot, line, x, last, byte)) return 0;
      ++x;
      break;
  }
  // Controls are not captured.
  capture_bytes(d.text_capture, r.text, at);
  r.text = at + taken;
  return taken;
}

// Plain characters (no single shift, no diacritic waiting) into unprotected cells of a
// row with sizes, from column x on: each takes commit_cell's full rules at once, and a
// double width also the column after it, as in put_graphic. Returns how many bytes it
// took; x ends after the last cell written (last column + 1 when the row is full).
template <size_t Step>
size_t put_sized_characters(Decoder& d, const uint8_t* from, size_t count, int& x, int row,
                            RunState& r) {
  if ((r.shift | r.pending) != 0) return 0;
  const CellCharacter* const characters = r.characters;
  Page& p = d.page;
  const int last = p.format.last_column;
  const SizedRow sized = sized_row(p, row);
  size_t i = 0;
  int written = 0;  // after the last cell committed
  bool batch = false;
  for (; i < count && x <= last; ++i) {
    const CellCharacter character = characters[from[i * Step]];
    if (character == 0) break;
    PageCell& c = sized.line[x];
    CellWords w = cell_words(c);
    if (cell_byte(w, offsetof(PageCell, flags)) & kFlagProtected) break;
    set_cell_character(w, character_bits(character));
    set_cell_words(c, w);
    if (i == 0) batch = begin_sized_run(d, sized, x);
    if (batch)
      batch_cell(d, sized, x, false);
    else
      commit_sized_cell(d, sized, x, true);
    written = x + 1;
    const bool wide = cell_byte(w, offsetof(PageCell, size)) & kSizeDoubleWidth;
    x = std::min(x + (wide ? 2 : 1), last + 1);
  }
  if (i > 0) {
    p.mark_written(sized.slot, written);
    r.last_shift = r.last_diacritic = 0;
    r.last_byte = from[(i - 1) * Step];
  }
  return i;
}

// Characters with their single shifts and diacritics into unprotected normal-width
// cells of a row without sizes, from column x on; marks them for drawing. Returns how
// many bytes it took; x ends after the last cell written.
template <size_t Step>
size_t put_plain_characters(Decoder& d, const uint8_t* from, size_t count, int& x, int row,
                            RunState& r) {
  DecoderState& s = d.st;
  Page& p = d.page;
  const int first = x, last = p.format.last_column;
  const uint8_t slot = p.slot[row];
  PageCell* const line = p.cells[slot].data();
  size_t n = 0;
  while (n < count && x <= last) {
    if ((r.shift | r.pending) == 0) {
      // Plain characters, the bulk of a page, in a tight loop.
      const size_t reach = std::min(count - n, static_cast<size_t>(last - x + 1));
      const uint8_t* const bytes = from + n * Step;
      const CellCharacter* const characters = r.characters;
      PageCell* const cells = line + x;
      size_t i = 0;
      for (; i < reach; ++i) {
        const CellCharacter character = characters[bytes[i * Step]];
        if (character == 0) break;
        // commit_cell's shortcut; drawn with the run.
        if (plain_character_blocked(cell_words(cells[i]))) break;
        put_plain_cell(cells[i], character);
      }
      if (i > 0) {
        n += i;
        x += static_cast<int>(i);
        r.last_shift = r.last_diacritic = 0;
        r.last_byte = bytes[(i - 1) * Step];
        if (n == count || x > last) break;
      }
    }
    // One byte of the general steps: a single-shifted byte, a non-spacing diacritic,
    // the character that takes the diacritic, or a control the run takes.
    const uint8_t byte = from[n * Step];
    const uint8_t code = byte & 0x7F;
    if (code < 0x20) {
      const size_t taken =
          Step == 0 ? 0 : take_control(d, r, slot, line, x, last, from + n * Step, from + count);
      if (taken == 0) break;
      n += taken;
      continue;
    }
    const CharSetCode set = r.shift           ? s.g[r.shift]
                            : s.serial_mosaic ? CharSetCode{kSetSerialMosaic}
                                              : s.g[byte & 0x80 ? s.gr : s.gl];
    if (set == kSetVt100) break;
    if (set == kSetSupplementary && (code & 0xF0) == 0x40) {
      r.last_shift = r.shift;
      r.last_diacritic = r.pending;
      r.shift = 0;
      r.pending = code & 0x0F;
    } else {
      PageCell& c = line[x];
      CellWords w = cell_words(c);
      if (plain_character_blocked(w)) break;
      set_cell_character(w, character_bits(resolve_glyph(d, code, set, r.pending), code, set));
      set_cell_byte(w, offsetof(PageCell, diacritic), r.pending);
      set_cell_words(c, w);
      r.last_shift = r.shift;
      r.last_diacritic = r.pending;
      r.shift = r.pending = 0;
      ++x;
    }
    r.last_byte = byte;
    ++n;
    // A repeat sets the shift and the diacritic anew before each byte.
    if (Step == 0) break;
  }
  if (x > first) {
    p.mark_pending(slot, first, x);
    p.mark_written(slot, x);
  }
  return n;
}

// The common case of page text: characters in serial mode, with their single shifts
// and non-spacing diacritics, into unprotected normal-width cells of rows without
// sizes, and plain characters into rows with sizes. Writes such characters from bytes
// (the same byte again with Step 0) and returns how many bytes it took. A run that
// fills a row goes on in the row the cursor moves to; the first byte it cannot take
// ends the run. The text state stays in locals meanwhile: moving the cursor does not
// read it.
//
// Entry assumptions (Step 1, from decode_text_run_from):
//   - the decoder is in the ground state, optimising, with its shortcuts on, and the
//     first byte is text or a serial attribute; put_plain_run itself gives up (returns
//     0) in parallel mode and with the attribute display off
//   - nothing else is assumed of the page: each row is looked at as the run enters it
//     (row_without_sizes), each cell as it is written (plain_character_blocked), and a
//     control is taken only where take_control finds its effect certain
// Entry assumptions (Step 0, from state_repeat): the same, with the repeat counter set
//   and the last character's single shift and diacritic restored; no control is taken
//   and no text captured, as RPT writes through put_graphic.
//
// On return, for the n bytes taken:
//   - each byte had exactly the effect that state_ground gives it (put_graphic for text,
//     ground_c0 for SS2, SS3, LS0, LS1, state_repeat for RPT and its count, serial_c1
//     for the serial attributes), in the same order, cursor moves and scrolling
//     included; the single shift, the pending diacritic, the last character and the
//     text capture are written back
//   - but not drawn alike: cells of rows without sizes are marked (Page::pending) for
//     draw_pending, cells of rows with sizes are committed or wait in the batch
//     (begin_sized_run); decode_finish draws both
//   - the state is still state_ground, and neither the SUB counter nor the requested
//     mode changed (so the pump looks at them only between runs)
//   - bytes[n], if n < count, is a byte the run cannot take: the caller hands it to the
//     current state
template <size_t Step>
size_t put_plain_run(Decoder& d, const uint8_t* bytes, size_t count) {
  DecoderState& s = d.st;
  Page& p = d.page;
  if (s.parallel | d.options.attributes) return 0;
  RunState r = {s.single_shift,
                s.pending_diacritic,
                s.last_single_shift,
                s.last_diacritic,
                s.last_byte,
                run_table(d),
                bytes};
  size_t n = 0;
  for (bool next_row = true; next_row && n < count;) {
    const int row = s.row;
    if (row >= kRowSlots) break;
    const int first = s.column, last = p.format.last_column;
    if (first > last) break;
    int x = first;
    const uint8_t* const from = bytes + n * Step;
    const size_t taken = row_without_sizes(p, row)
                             ? put_plain_characters<Step>(d, from, count - n, x, row, r)
                             : put_sized_characters<Step>(d, from, count - n, x, row, r);
    if (taken == 0) break;
    n += taken;
    next_row = false;
    if (x > last) {
      s.column = static_cast<uint16_t>(last);
      cursor_right(d);
      next_row = Step != 0;
    } else {
      s.column = static_cast<uint16_t>(x);
    }
  }
  if (n == 0) return 0;
  s.single_shift = r.shift;
  s.pending_diacritic = r.pending;
  s.last_byte = r.last_byte;
  s.last_single_shift = r.last_shift;
  s.last_diacritic = r.last_diacritic;
  if constexpr (Step == 1) capture_bytes(d.text_capture, r.text, bytes + n);
  return n;
}

}  // namespace

size_t decode_text_run_from(Decoder& d, const uint8_t* bytes, size_t count) {
  if (!d.options.optimize || !d.shortcuts) return 0;
  return put_plain_run<1>(d, bytes, count);
}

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
  // row (commit_row); otherwise each is committed.
  const bool plain = d.shortcuts && d.options.attributes == 0 && row_without_sizes(p, row);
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

namespace {

// The run of the field at byte Offset of the cells.
template <size_t Offset>
void serial_run_at(Decoder& d, uint8_t mask, uint8_t value) {
  const int row = d.st.row;
  Page& p = d.page;
  const uint8_t slot = p.slot[row];
  PageCell* const line = p.cells[slot].data();
  auto field = [](PageCell& c) -> uint8_t& { return reinterpret_cast<uint8_t*>(&c)[Offset]; };
  // In a row where nothing is shown larger than normal (nor at double height in the row
  // above), a run of anything but the size changes no cell's size or glyph: each changed
  // cell only needs drawing. Otherwise every cell goes through commit_cell's size rules.
  constexpr bool sizes = Offset == offsetof(PageCell, size);
  if (sizes || !d.shortcuts || d.options.attributes != 0 || !row_without_sizes(p, row)) {
    const uint8_t first = field(line[d.st.column]) & mask;
    value &= mask;
    // Setting the value the run already has changes no cell: nothing to commit.
    const int end = first == value ? 0 : p.format.last_column + 1;
    if (end) p.mark_written(slot, end);
    // The shortcut would not apply: each cell takes the full rules, at once or in the
    // batch. Settling the rows may draw the cell's neighbours, and so change the cell:
    // the cells are read after.
    const SizedRow sized = sized_row(p, row);
    const int column = d.st.column;
    if (end > column && begin_sized_run(d, sized, column)) {
      // A waiting cell shows what it was committed with (see begin_sized_run).
      int x = column;
      uint8_t requested = 0;
      for (; x < end && (field(line[x]) & mask) == first; ++x) {
        field(line[x]) = static_cast<uint8_t>((field(line[x]) & ~mask) | value);
        requested |= line[x].size;
      }
      batch_cells(d, sized, column, x, sizes, requested);
    } else {
      for (int x = column; x < end && (field(line[x]) & mask) == first; ++x) {
        // By words, for the size rules (see CellWords).
        CellWords w = cell_words(line[x]);
        const auto changed = static_cast<uint8_t>((cell_byte(w, Offset) & ~mask) | value);
        set_cell_byte(w, Offset, changed);
        if (sizes) set_cell_byte(w, offsetof(PageCell, shown_size), changed);
        set_cell_words(line[x], w);
        commit_sized_cell(d, sized, x, true);
      }
    }
  } else {
    mark_field_run(p, slot, d.st.column, &field(line[0]), mask, value);
  }
  flush_unless_optimising(d);
  fill_attribute_position(d);
}

}  // namespace

void serial_run(Decoder& d, uint8_t PageCell::*field, uint8_t mask, uint8_t value) {
  if (field == &PageCell::fg)
    serial_run_at<offsetof(PageCell, fg)>(d, mask, value);
  else if (field == &PageCell::bg)
    serial_run_at<offsetof(PageCell, bg)>(d, mask, value);
  else if (field == &PageCell::size)
    serial_run_at<offsetof(PageCell, size)>(d, mask, value);
  else if (field == &PageCell::flash)
    serial_run_at<offsetof(PageCell, flash)>(d, mask, value);
  else if (field == &PageCell::flags)
    serial_run_at<offsetof(PageCell, flags)>(d, mask, value);
}

void fill_attribute_position(Decoder& d) {
  DecoderState& s = d.st;
  if (s.serial_mosaic) {
    put_graphic(d, s.held_byte, d.options.optimize);
    return;
  }
  // The position shows a blank of its size: at double width the blank takes the next
  // column too, as a character there would (put_graphic), and the text goes on after it.
  const bool wide = d.page.cell(s.column, s.row).size & kSizeDoubleWidth;
  cursor_right(d);
  if (wide && s.column != 0) cursor_right(d);
}

}  // namespace zeti
