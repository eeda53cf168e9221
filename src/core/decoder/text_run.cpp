// Text runs: the common case of page text taken in a tight loop, a byte at a time
// without the general steps of put_graphic, and drawn once per call (see put_plain_run
// for what they assume and what holds when they return).
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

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
    if (i == 0) batch = open_batch(d, sized, x);
    if (batch)
      batch_cells(d, sized, x, x + 1, false, c.size);
    else
      commit_in_row(d, sized, x, true);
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
//     (open_batch); decode_finish draws both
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

size_t repeat_run(Decoder& d, size_t count) {
  if (!d.shortcuts) return 0;
  return put_plain_run<0>(d, &d.st.last_byte, count);
}

}  // namespace zeti
