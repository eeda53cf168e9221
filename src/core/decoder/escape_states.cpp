// ESC and CSI sequences: C1 invocation, designation and invocation of G0-G3, full
// screen and full row attributes, the terminal switch, and the CSI functions.
#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

void end_sequence(Decoder& d) {
  d.state = state_ground;
}

// ESC 0x22 x: 0x40 serial, 0x41 parallel attributes.
void state_c1_invocation(Decoder& d, uint8_t byte) {
  end_sequence(d);
  if (byte != 0x40 && byte != 0x41) return;
  d.st.parallel = byte == 0x41;
  // Only the change to parallel ends serial mosaic mode here; the attribute reset follows either
  // way, even if the mode was already the chosen one.
  if (d.st.parallel) d.st.serial_mosaic = false;
  attribute_reset(d);
}

// ESC 0x28..0x2B [0x20] final: designates a set into the target register.
void state_designation(Decoder& d, uint8_t byte) {
  // The state stays as it is, so the final byte is still to come. The flag matters only for final
  // 0x40, where it chooses the DRCS set instead of the primary one.
  if (byte == 0x20) {
    d.designation_intermediate = true;
    return;
  }
  end_sequence(d);
  CharSetCode& target = d.st.g[d.designation_target & 3];
  if (byte == 0x40)
    target = d.designation_intermediate ? kSetDrcs : kSetPrimary;
  else if (byte >= 0x41 && byte <= 0x47)
    target = static_cast<CharSetCode>(9 + (byte - 0x41));
  else if (byte == 0x62)
    target = kSetSupplementary;
  else if (byte == 0x63)
    target = kSetMosaic;
  else if (byte == 0x64)
    target = kSetThird;
}

// ESC 0x23 0x20 x: screen background.
void state_full_screen(Decoder& d, uint8_t byte) {
  end_sequence(d);
  // The colour comes from the current colour table: with an offset of 8, 0x53 gives 11. 0x5E is
  // colour 8 whatever the table.
  if (byte >= 0x50 && byte <= 0x57)
    set_screen_background(d, static_cast<uint8_t>(d.st.colour_offset + (byte - 0x50)));
  else if (byte == 0x5E)
    set_screen_background(d, 8);
}

// ESC 0x23 0x21 x: an attribute for every cell of the cursor row, or its background.
void state_full_row(Decoder& d, uint8_t byte) {
  end_sequence(d);
  const int row = d.st.row;
  // The cursor row indexes the page's rows below, so a row beyond the slots is left alone.
  if (row >= kRowSlots) return;
  if ((byte >= 0x50 && byte <= 0x57) || byte == 0x5E) {
    set_row_background(d, row,
                       byte == 0x5E ? 8 : static_cast<uint8_t>(d.st.colour_offset + (byte - 0x50)));
    return;
  }
  // Both masks stay 0 for the colours, flash and size, so the shared flag update in the loop then
  // changes nothing.
  uint8_t set = 0, clear = 0;  // flag bits
  switch (byte) {
    case 0x4A: clear = kFlagBoxed; break;
    case 0x4B: set = kFlagBoxed; break;
    case 0x58: set = kFlagConcealed; break;
    case 0x59: clear = kFlagLining; break;
    case 0x5A: set = kFlagLining; break;
    case 0x5C: clear = kFlagInverted; break;
    case 0x5D: set = kFlagInverted; break;
    case 0x5F: clear = kFlagConcealed; break;
    default:
      // Foreground colours, flash and normal size pass with empty masks; any other byte returns
      // before a cell is touched.
      if (!(byte >= 0x40 && byte <= 0x49) && byte != 0x4C) return;
  }
  for (int x = 0; x <= d.page.format.last_column; ++x) {
    PageCell& c = d.page.cell(x, row);
    // Bytes below 0x40 have already returned, so this test needs no lower bound. With an offset of
    // 16, 0x43 gives colour 19.
    if (byte <= 0x47)
      c.fg = static_cast<uint8_t>(d.st.colour_offset + (byte - 0x40));
    else if (byte == 0x48)
      c.flash = kFlashNormal;
    else if (byte == 0x49)
      c.flash = 0;
    else if (byte == 0x4C)
      c.size = c.shown_size = 0;
    c.flags = static_cast<uint8_t>((c.flags | set) & ~clear);
  }
  commit_row(d, row, d.options.optimize);
}

}  // namespace

// ESC 0x23: 0x20 full screen, 0x21 full row.
void state_full_attribute(Decoder& d, uint8_t byte) {
  if (byte == 0x20)
    d.state = state_full_screen;
  else if (byte == 0x21)
    d.state = state_full_row;
  else
    d.state = state_ground;
}

namespace {

// ESC 0x25 0x44 0x7E 0x42 0x40: the centre asks for the VT100 terminal mode.
void state_terminal_switch(Decoder& d, uint8_t byte) {
  static constexpr uint8_t kSwitch[] = {0x44, 0x7E, 0x42, 0x40};
  // The step stays below 4: state_escape zeroes it, and both a wrong byte and the last right one
  // leave this state.
  if (byte != kSwitch[d.switch_step]) {
    end_sequence(d);
    return;
  }
  if (++d.switch_step == sizeof kSwitch) {
    d.requested_mode = TerminalMode::Vt100;
    end_sequence(d);
  }
}

// Flash kind (0 and 1) and flash phase (2 to 6) share one byte; the mask lets either change while
// the other keeps its bits.
void flash_mode(Decoder& d, uint8_t p) {
  uint8_t mask, value;
  switch (p) {
    case 0: mask = kFlashKindMask, value = kFlashInverted; break;
    case 1: mask = kFlashKindMask, value = kFlashReduced; break;
    case 2: mask = kFlashPhaseMask, value = kFlashPhase1; break;
    case 3: mask = kFlashPhaseMask, value = kFlashPhase2; break;
    case 4: mask = kFlashPhaseMask, value = kFlashPhase3; break;
    case 5:
      // The phase counter restarts with the first phase, so an incrementing or decrementing flash
      // begins from a known point.
      d.st.flash_phase_counter = 1;
      mask = kFlashPhaseMask, value = kFlashPhase1 | kFlashIncrement;
      break;
    case 6:
      d.st.flash_phase_counter = 1;
      mask = kFlashPhaseMask, value = kFlashPhase1 | kFlashDecrement;
      break;
    default: return;
  }
  if (d.st.parallel)
    d.st.templ.flash = static_cast<uint8_t>((d.st.templ.flash & ~mask) | value);
  else
    serial_run(d, &PageCell::flash, mask, value);
}

void protect_row(Decoder& d, bool on) {
  const int row = d.st.row;
  if (row >= kRowSlots) return;
  for (int x = 0; x <= d.page.format.last_column; ++x) {
    PageCell& c = d.page.cell(x, row);
    c.flags = on ? c.flags | kFlagProtected : c.flags & ~kFlagProtected;
    commit_cell(d, x, row, true);
  }
  flush_unless_optimising(d);
}

// CSI t;b U: rows t to b (counted from 1) scroll; the last row never does.
void define_scroll_area(Decoder& d, uint8_t t, uint8_t b) {
  // A parameter of 0 wraps to 255 and so fails the range test below. For 2;5 the area is rows 1 to
  // 4 counted from 0.
  const uint8_t top = static_cast<uint8_t>(t - 1), bottom = static_cast<uint8_t>(b - 1);
  const uint8_t last = d.page.format.last_row;
  if (top < last && bottom < last && bottom >= top) {
    d.st.scroll_top = top;
    d.st.scroll_bottom = bottom;
    // With top at 0 there is no row above the area to commit.
    if (top > 0) commit_row(d, top - 1, d.options.optimize);
    commit_row(d, bottom, d.options.optimize);
  } else {
    // An invalid range also removes an area that was set before.
    d.st.scroll_top = d.st.scroll_bottom = kNoScrollArea;
  }
}

void csi_final(Decoder& d, uint8_t final) {
  const CsiParameters& c = d.csi;
  // Functions with one parameter use the last one given, so 1;3 acts as 3; only the scroll area
  // reads both and needs exactly two.
  const uint8_t p = c.values[c.index];
  const int n = c.index + 1;
  switch (final) {
    case 0x40:  // colour table
      if (p <= 3) d.st.colour_offset = static_cast<uint8_t>(8 * p);
      break;
    case 0x41: flash_mode(d, p); break;
    case 0x50:
      if (p == 1) protect_row(d, true);
      break;
    case 0x51:
      if (p == 1) protect_row(d, false);
      break;
    case 0x53:
    case 0x54:
      if (!d.st.parallel) fill_attribute_position(d);
      break;
    case 0x55:
      if (n == 2) define_scroll_area(d, c.values[0], c.values[1]);
      break;
    case 0x56: {  // delete scroll area
      // Read before the area is cleared, because the row above the old area is committed once the
      // area is gone.
      const uint8_t old_top = d.st.scroll_top;
      d.st.scroll_top = d.st.scroll_bottom = kNoScrollArea;
      if (old_top >= 1) commit_row(d, old_top - 1, d.options.optimize);
      break;
    }
    case 0x60:  // scroll
      if (p == 0)
        scroll_up(d);
      else if (p == 1)
        scroll_down(d);
      else if (p == 2)
        d.st.implicit_scrolling = true;
      else if (p == 3)
        d.st.implicit_scrolling = false;
      break;
    default: break;
  }
}

// CSI digits ; digits ... final.
void state_csi_parameters(Decoder& d, uint8_t byte) {
  CsiParameters& p = d.csi;
  if (byte >= 0x30 && byte <= 0x39) {
    csi_digit(p, byte);
  } else if (byte == 0x3B) {
    csi_next(p);
  } else {
    end_sequence(d);
    csi_final(d, byte);
  }
}

}  // namespace

// The ground state is set first, so the locking shifts are complete with this byte, while longer
// sequences replace it with their next handler.
void state_escape(Decoder& d, uint8_t byte) {
  DecoderState& s = d.st;
  end_sequence(d);
  switch (byte) {
    case 0x1F: d.state = state_unit_separator; break;
    case 0x22: d.state = state_c1_invocation; break;
    case 0x23: d.state = state_full_attribute; break;
    case 0x25:
      d.switch_step = 0;
      d.state = state_terminal_switch;
      break;
    case 0x28:
    case 0x29:
    case 0x2A:
    case 0x2B:
      d.designation_target = byte - 0x28;
      // Cleared here so that a 0x20 from an earlier designation cannot turn this one into DRCS.
      d.designation_intermediate = false;
      d.state = state_designation;
      break;
    case 0x5B:
      // The mode is requested as soon as the bracket arrives, before any parameter or final byte
      // is known.
      d.requested_mode = TerminalMode::Vt100;
      d.csi = CsiParameters{};
      d.state = state_vt100_csi;
      break;
    case 0x6E: invoke_left(s, 2); break;   // LS2
    case 0x6F: invoke_left(s, 3); break;   // LS3
    case 0x7C: invoke_right(s, 3); break;  // LS3R
    case 0x7D: invoke_right(s, 2); break;  // LS2R
    case 0x7E: invoke_right(s, 1); break;  // LS1R
    default: break;
  }
}

void state_csi(Decoder& d, uint8_t byte) {
  end_sequence(d);
  if (byte >= 0x30 && byte <= 0x39) {
    // The old parameters are dropped before the first digit is added, since digits accumulate: 1
    // then 2 gives 12.
    d.csi = CsiParameters{};
    csi_digit(d.csi, byte);
    d.state = state_csi_parameters;
  } else if (byte == 0x42) {  // stop conceal
    // The template stops concealing in both modes; serial mode also reveals the cells from the
    // cursor on that share its concealed bit.
    d.st.templ.flags &= ~kFlagConcealed;
    if (!d.st.parallel) serial_run(d, &PageCell::flags, kFlagConcealed, 0);
  } else if (byte == 0x1F) {
    d.state = state_unit_separator;
  }
}

}  // namespace zeti
