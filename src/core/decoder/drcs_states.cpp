// DRCS: the header that selects the character format and colour depth, and the
// pattern transfer that builds characters row by row, plane by plane, into the DRCS
// memory.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

constexpr uint16_t kFullRow = 0xFFF0;  // 12 pixels in bits 15..4

void start_character(DrcsTransfer& t) {
  t.pattern.fill(0);
  t.last_row_mask = t.half_row_mask = 0;
  t.row_index = t.done_planes = t.selected_planes = 0;
  t.half_row = false;
}

// Without a plane start (0x30-0x33) the data goes to all planes the depth needs.
uint8_t selected_planes(const DrcsTransfer& t) {
  return t.selected_planes ? t.selected_planes : t.needed_planes;
}

// Each pattern byte holds two pixels, the planes of the left one in its high nibble and
// those of the right one in its low nibble. For the four pixel pairs of a mask byte
// (the leftmost pixel in bit 7), byte j is 0xFF where pair j has the pixel of that side
// set.
template <int Side>  // 1 left, 0 right
constexpr std::array<std::array<uint8_t, 4>, 256> pair_masks() {
  std::array<std::array<uint8_t, 4>, 256> masks{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 4; ++j) masks[b][j] = b & (1 << (6 - 2 * j + Side)) ? 0xFF : 0;
  return masks;
}
constexpr auto kLeftPixels = pair_masks<1>();
constexpr auto kRightPixels = pair_masks<0>();

// The pattern bytes that the four pixel pairs of a mask byte add: `left` and `right`
// are the plane bits repeated in every byte.
inline uint32_t pair_bytes(uint8_t bits, uint32_t left, uint32_t right) {
  uint32_t l, r;
  std::memcpy(&l, kLeftPixels[bits].data(), 4);
  std::memcpy(&r, kRightPixels[bits].data(), 4);
  return (l & left) | (r & right);
}

void write_row(DrcsTransfer& t, uint16_t mask) {
  if (t.row_index >= t.rows) return;
  const uint8_t planes = selected_planes(t) & ~t.done_planes;
  // Up to nine rows are doubled vertically to fill the twelve pattern rows.
  const int first = t.rows > 9 ? t.row_index + t.row_offset : 2 * t.row_index + t.row_offset;
  const int count = t.rows > 9 ? 1 : 2;
  const uint32_t left = (planes & 0xF0u) * 0x01010101u, right = (planes & 0x0Fu) * 0x01010101u;
  const uint32_t front = pair_bytes(static_cast<uint8_t>(mask >> 8), left, right);
  const uint32_t back = pair_bytes(static_cast<uint8_t>(mask), left, right);
  for (int r = first; r < first + count && r < 12; ++r) {
    uint8_t* line = &t.pattern[r * 6];
    uint32_t a, b = 0;
    std::memcpy(&a, line, 4);
    std::memcpy(&b, line + 4, 2);
    a |= front;
    b |= back;
    std::memcpy(line, &a, 4);
    std::memcpy(line + 4, &b, 2);
  }
  if (++t.row_index == t.rows) t.done_planes |= selected_planes(t);
}

void write_rows_to_end(DrcsTransfer& t, uint16_t mask) {
  while (t.row_index < t.rows) write_row(t, mask);
}

// A finished character goes into its slot, and the cells that show it are redrawn.
void finish_character(Decoder& d) {
  DrcsTransfer& t = d.drcs;
  if (t.set == 0 && t.index >= 1 && t.index <= 94) {
    DrcsSlot& slot = d.drcs_memory[t.index];
    std::copy(t.pattern.begin(), t.pattern.end(), slot.pattern.begin());
    slot.rows = t.rows;
    slot.width = t.width;
    slot.colours = t.colours;
    d.renderer->discard_glyphs(static_cast<GlyphCode>(kFirstDrcsGlyph + t.index), t.step);
    t.redraw[t.index] = t.any_redraw = true;
  }
  t.index += t.step;
  start_character(t);
}

void pattern_byte(Decoder& d, uint8_t byte) {
  DrcsTransfer& t = d.drcs;
  if (byte >= 0x40) {
    const uint16_t bits = byte & 0x3F;  // bit 5 is the leftmost pixel
    if (t.width == 6) {
      uint16_t mask = 0;
      for (int k = 0; k < 6; ++k)
        if (bits & (0x20 >> k)) mask |= 0xC000 >> (2 * k);
      t.last_row_mask = mask;
      write_row(t, mask);
    } else if (!t.half_row) {
      t.half_row_mask = static_cast<uint16_t>(bits << 10);
      t.half_row = true;
    } else {
      t.last_row_mask = static_cast<uint16_t>(t.half_row_mask | bits << 4);
      t.half_row = false;
      write_row(t, t.last_row_mask);
    }
  } else if (byte == 0x20) {
    write_rows_to_end(t, 0);
  } else if (byte <= 0x2B) {
    for (int i = 0; i < byte - 0x20; ++i) write_row(t, t.last_row_mask);
  } else if (byte == 0x2C || byte == 0x2D) {
    // An empty or full row is the last row for the repeats that follow.
    t.last_row_mask = byte == 0x2C ? 0 : kFullRow;
    write_row(t, t.last_row_mask);
  } else if (byte == 0x2E) {
    write_rows_to_end(t, t.last_row_mask);
  } else if (byte == 0x2F) {
    write_rows_to_end(t, kFullRow);
  } else {  // 0x30-0x33: start of colour plane n
    const int n = byte - 0x30;
    if (t.done_planes == 0) t.pattern.fill(0);
    t.last_row_mask = 0;
    t.row_index = 0;
    t.half_row = false;
    t.selected_planes |= static_cast<uint8_t>((0x11 << n) & t.needed_planes);
  }
}

// Header step 5: the colour depth.
void state_drcs_depth(Decoder& d, uint8_t byte) {
  DrcsTransfer& t = d.drcs;
  d.state = state_ground;
  if (byte == 0x41) {
    t.colours = 2, t.needed_planes = 0x11, t.step = 1;
  } else if (byte == 0x42) {
    t.colours = 4, t.needed_planes = 0x33, t.step = t.width == 6 ? 1 : 2;
  } else if (byte == 0x44) {
    t.colours = 16, t.needed_planes = 0xFF, t.step = t.width == 6 && t.rows < 10 ? 1 : 2;
  } else {
    d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
  }
}

// Header step 4: the character format.
void state_drcs_format(Decoder& d, uint8_t byte) {
  struct Format {
    uint8_t byte, width, rows, offset;
  };
  static constexpr Format kFormats[] = {
      {0x46, 12, 12, 0}, {0x47, 12, 10, 1}, {0x4A, 6, 12, 0},
      {0x4B, 6, 10, 1},  {0x4C, 6, 5, 1},   {0x4F, 6, 6, 0},
  };
  for (const Format& f : kFormats) {
    if (f.byte == byte) {
      d.drcs.width = f.width;
      d.drcs.rows = f.rows;
      d.drcs.row_offset = f.offset;
      d.state = state_drcs_depth;
      return;
    }
  }
  d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
}

// Header step 3, second byte: 0x40 clears the whole DRCS set.
void state_drcs_clear_final(Decoder& d, uint8_t byte) {
  if (byte == 0x40) {
    for (DrcsSlot& s : d.drcs_memory) s = DrcsSlot{};
    d.renderer->discard_glyphs(kFirstDrcsGlyph + 1, 94);
    d.state = state_drcs_format;
  } else {
    d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
  }
}

void state_drcs_clear(Decoder& d, uint8_t byte) {
  if (byte == 0x20)
    d.state = state_drcs_clear_final;
  else
    d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
}

// Header step 2: 0x28 leads to the clearing, anything else is the format byte.
void state_drcs_set_selected(Decoder& d, uint8_t byte) {
  if (byte == 0x28)
    d.state = state_drcs_clear;
  else if (byte == 0x1F)
    d.state = state_unit_separator;
  else
    state_drcs_format(d, byte);
}

// The cells showing characters of this transfer are drawn anew, in one pass over the
// page when the transfer ends; nothing reaches the window in between.
void redraw_defined_characters(Decoder& d) {
  DrcsTransfer& t = d.drcs;
  if (!t.any_redraw) return;
  const ScreenFormat& f = d.page.format;
  for (int y = 0; y <= f.last_row; ++y) {
    for (int x = 0; x <= f.last_column; ++x) {
      const PageCell& c = d.page.cell(x, y);
      if (c.char_set != kSetDrcs || c.code < 0x21 || c.code > 0x7E || !t.redraw[c.code - 0x20])
        continue;
      d.page.drawn_cell(x, y).glyph = kCoveredGlyph;
      commit_cell(d, x, y, true);
    }
  }
  t.redraw.fill(false);
  t.any_redraw = false;
}

}  // namespace

// US 0x23: 0x20 selects DRCS set 0 for a header; 0x21-0x7E start a pattern transfer.
void state_drcs_header(Decoder& d, uint8_t byte) {
  if (byte == 0x20) {
    d.drcs.set = 0;
    d.state = state_drcs_set_selected;
  } else if (byte >= 0x21 && byte <= 0x7E) {
    d.drcs.index = byte - 0x20;
    start_character(d.drcs);
    d.state = state_drcs_pattern;
  } else {
    d.state = byte == 0x1F ? state_unit_separator : state_us_wait;
  }
}

// Pattern bytes until a C0 byte (a US begins the next unit).
void state_drcs_pattern(Decoder& d, uint8_t byte) {
  if (byte < 0x20 || byte > 0x7F) {
    redraw_defined_characters(d);
    flush_unless_optimising(d);
    d.state = byte == 0x1F ? state_unit_separator : state_ground;
    return;
  }
  if (byte >= 0x34 && byte <= 0x3F) {
    redraw_defined_characters(d);
    d.state = state_us_wait;
    return;
  }
  pattern_byte(d, byte);
  if (d.drcs.done_planes == d.drcs.needed_planes) finish_character(d);
}

}  // namespace zeti
