/*
 * Finds the first difference between two decoders and describes it in one line of text, or gives
 * an empty string when it finds none. decoder_difference passes one Comparison through the page
 * and then the state; the first unequal value fills its text and later calls fall through, so the
 * order of the calls decides what is reported. Numbers and colours are shown as the value in a, a
 * slash, and the value in b. Options, renderer, unit handlers and text tables are not compared.
 */
#include "decoder/decoder_compare.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace zeti {

namespace {

// One member of PageCell as a byte range, so that a single loop can compare and name members of
// different types. size must not exceed 4, the bytes of the uint32_t that cell_field copies into.
struct CellField {
  const char* name;
  size_t offset, size;
};
// The order matters: cell() reports the first unequal entry. A new member of PageCell needs an
// entry here, because cell() records nothing when cells_equal tells two cells apart by a member
// that is not listed.
constexpr CellField kCellFields[] = {
    {"colour_mask", offsetof(PageCell, colour_mask), 4},
    {"glyph", offsetof(PageCell, glyph), 2},
    {"code", offsetof(PageCell, code), 1},
    {"char_set", offsetof(PageCell, char_set), 1},
    {"diacritic", offsetof(PageCell, diacritic), 1},
    {"fg", offsetof(PageCell, fg), 1},
    {"bg", offsetof(PageCell, bg), 1},
    {"size", offsetof(PageCell, size), 1},
    {"shown_size", offsetof(PageCell, shown_size), 1},
    {"flash", offsetof(PageCell, flash), 1},
    {"flash_phases", offsetof(PageCell, flash_phases), 1},
    {"flags", offsetof(PageCell, flags), 1},
};

uint32_t cell_field(const PageCell& c, const CellField& f) {
  // Starts at 0 so that the bytes a short field leaves unwritten count as nothing: glyph 383 is
  // stored as 7F 01, and v becomes 0x0000017F.
  uint32_t v = 0;
  std::memcpy(&v, reinterpret_cast<const char*>(&c) + f.offset, f.size);  // little endian
  return v;
}

// Keeps the first difference met; later comparisons cost one test each.
class Comparison {
 public:
  // An empty first_ stands for no difference so far. This works because note() and cell() put at
  // least a field name and a colon into it.
  bool differs() const { return !first_.empty(); }
  std::string result() const { return first_; }
  // Put before the field names of the comparisons that follow.
  void set_prefix(std::string prefix) { prefix_ = std::move(prefix); }

  template <typename T>
  void value(const char* field, const T& a, const T& b, int index = -1) {
    if (differs() || a == b) return;
    // The address of a routine would tell the reader nothing, so only the mismatch is recorded.
    if constexpr (std::is_pointer_v<T>) {
      note(field, index, "another routine");
    } else if constexpr (std::is_same_v<T, Rgb>) {
      note(field, index, rgb(a) + " / " + rgb(b));
    } else {
      note(field, index, number(a) + " / " + number(b));
    }
  }
  template <typename T, size_t N>
  void values(const char* field, const std::array<T, N>& a, const std::array<T, N>& b) {
    // The whole arrays are compared first; the loop runs only to find the index. If colour 5 is
    // the first unequal one, the text is colour[5]: 255,0,0 / 0,0,0 and the remaining calls of
    // value() return at once.
    if (differs() || a == b) return;
    for (size_t i = 0; i < N; ++i) value(field, a[i], b[i], static_cast<int>(i));
  }
  // A cell, a drawn copy or a template; row -1 for none.
  void cell(const char* what, int column, int row, const PageCell& a, const PageCell& b) {
    if (differs() || cells_equal(a, b)) return;
    for (const CellField& f : kCellFields) {
      const uint32_t va = cell_field(a, f), vb = cell_field(b, f);
      if (va == vb) continue;
      // A negative row leaves the place out, as for a template. A cell at row 3, column 10 with fg
      // 7 and 1 gives: row 3, column 10, cell fg: 7 / 1.
      std::string place =
          row < 0 ? "" : "row " + std::to_string(row) + ", column " + std::to_string(column) + ", ";
      first_ = place + prefix_ + what + " " + f.name + ": " + std::to_string(va) + " / " +
               std::to_string(vb);
      return;
    }
  }

 private:
  template <typename T>
  static std::string number(const T& v) {
    // to_string takes no scoped enum, hence the cast. Unary plus promotes small integers to int,
    // so a bool prints as 0 or 1.
    if constexpr (std::is_enum_v<T>)
      return std::to_string(static_cast<int>(v));
    else
      return std::to_string(+v);
  }
  static std::string rgb(const Rgb& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }
  void note(const char* field, int index, const std::string& values) {
    first_ = prefix_ + field;
    if (index >= 0) first_ += "[" + std::to_string(index) + "]";
    first_ += ": " + values;
  }
  std::string first_, prefix_;
};

// Call it with no prefix set: it ends with an empty one and does not restore an earlier one. The
// field names start with a space because they follow what directly, as in format last column: 39 /
// 79.
void compare_format(Comparison& c, const char* what, const ScreenFormat& a, const ScreenFormat& b) {
  if (a == b) return;
  c.set_prefix(what);
  c.value(" last column", a.last_column, b.last_column);
  c.value(" last row", a.last_row, b.last_row);
  c.value(" horizontal units", a.horizontal_units, b.horizontal_units);
  c.value(" vertical units", a.vertical_units, b.vertical_units);
  c.value(" 24 rows", a.rows24, b.rows24);
  c.set_prefix("");
}

void compare_page(Comparison& c, const Page& a, const Page& b) {
  for (int y = 0; y < kRowSlots && !c.differs(); ++y) {
    // Rows are looked up through slot, since scrolling rotates slot and leaves the cells where
    // they are. Two pages that keep the same screen row at different places in cells therefore
    // compare equal.
    const PageCell* ca = a.cells[a.slot[y]].data();
    const PageCell* cb = b.cells[b.slot[y]].data();
    const PageCell* da = a.drawn[a.slot[y]].data();
    const PageCell* db = b.drawn[b.slot[y]].data();
    // Cells hold no padding: equal rows are told by one comparison of their bytes.
    if (std::memcmp(ca, cb, kColumns * sizeof *ca) == 0 &&
        std::memcmp(da, db, kColumns * sizeof *da) == 0)
      continue;
    for (int x = 0; x < kColumns; ++x) {
      c.cell("cell", x, y, ca[x], cb[x]);
      c.cell("drawn copy", x, y, da[x], db[x]);
    }
  }
  for (int y = 0; y < kRowSlots; ++y) {
    c.value("row background", a.row_background_of(y).index, b.row_background_of(y).index, y);
    // The colour is stored beside the index when a background is set, copied from the colour table
    // of that moment, so equal indexes do not prove equal colours.
    c.value("row background colour", a.row_background_of(y).rgb, b.row_background_of(y).rgb, y);
  }
  c.value("screen background", a.screen_background.index, b.screen_background.index);
  c.value("screen background colour", a.screen_background.rgb, b.screen_background.rgb);
  compare_format(c, "format", a.format, b.format);
  c.values("colour", a.colours, b.colours);
  c.values("DRCS colour", a.drcs_colours, b.drcs_colours);
  c.values("palette", a.palette, b.palette);
}

// Serves both the current attributes and those saved at a service break; what tells the two apart
// in the text, as in service break GL: 0 / 2.
void compare_attributes(Comparison& c, const char* what, const CursorAttributes& a,
                        const CursorAttributes& b) {
  if (c.differs()) return;
  c.set_prefix(what);
  auto v = [&](const char* field, const auto& va, const auto& vb) { c.value(field, va, vb); };
  v("column", a.column, b.column);
  v("row", a.row, b.row);
  v("cursor visible", a.cursor_visible, b.cursor_visible);
  v("wrap", a.wrap, b.wrap);
  c.cell("template", 0, -1, a.templ, b.templ);
  v("colour offset", a.colour_offset, b.colour_offset);
  v("parallel", a.parallel, b.parallel);
  v("serial mosaic", a.serial_mosaic, b.serial_mosaic);
  v("held byte", a.held_byte, b.held_byte);
  v("flash phase counter", a.flash_phase_counter, b.flash_phase_counter);
  v("single shift", a.single_shift, b.single_shift);
  v("pending diacritic", a.pending_diacritic, b.pending_diacritic);
  v("GL", a.gl, b.gl);
  v("GR", a.gr, b.gr);
  for (int i = 0; i < 4; ++i) c.value("G", a.g[i], b.g[i], i);
  v("saved column", a.saved_column, b.saved_column);
  v("saved row", a.saved_row, b.saved_row);
  v("VT100 foreground", a.vt_fg, b.vt_fg);
  v("VT100 background", a.vt_bg, b.vt_bg);
  v("VT100 intensity", a.vt_intensity, b.vt_intensity);
  // Equal attributes record nothing and the comparison goes on, so a prefix left standing would
  // turn a later difference in state into one in service break state.
  c.set_prefix("");
}

void compare_state(Comparison& c, const Decoder& a, const Decoder& b) {
  compare_attributes(c, "", a.st, b.st);
  c.value("scroll area top", a.st.scroll_top, b.st.scroll_top);
  c.value("scroll area bottom", a.st.scroll_bottom, b.st.scroll_bottom);
  c.value("implicit scrolling", a.st.implicit_scrolling, b.st.implicit_scrolling);
  c.value("repeat count", a.st.repeat_count, b.st.repeat_count);
  c.value("last byte", a.st.last_byte, b.st.last_byte);
  c.value("last single shift", a.st.last_single_shift, b.st.last_single_shift);
  c.value("last diacritic", a.st.last_diacritic, b.st.last_diacritic);
  compare_attributes(c, "service break ", a.service_break, b.service_break);

  c.value("state", a.state, b.state);
  c.value("block hook", a.block_hook, b.block_hook);
  c.value("terminal mode", a.terminal_mode, b.terminal_mode);
  c.value("requested mode", a.requested_mode, b.requested_mode);
  c.value("text capture fill", a.text_capture.fill, b.text_capture.fill);
  c.values("text capture", a.text_capture.text, b.text_capture.text);
  c.value("SUB count", a.sub_count, b.sub_count);
  c.value("CON count", a.cursor_on_count, b.cursor_on_count);
  c.value("identification requested", a.identification_requested, b.identification_requested);
  c.value("cursor report requested", a.cursor_report_requested, b.cursor_report_requested);
  c.value("third report requested", a.third_report_requested, b.third_report_requested);
  c.value("VT100 pending scroll", a.vt_pending_scroll, b.vt_pending_scroll);
  c.value("VT100 national variant", a.vt100_german, b.vt100_german);
  c.value("DATEXJ", a.datexj, b.datexj);
  c.value("cursor drawn", a.cursor.drawn, b.cursor.drawn);
  c.value("cursor drawn column", a.cursor.column, b.cursor.column);
  c.value("cursor drawn row", a.cursor.row, b.cursor.row);

  c.values("CSI parameter", a.csi.values, b.csi.values);
  c.value("CSI parameter index", a.csi.index, b.csi.index);
  c.value("CSI parameters given", a.csi.given, b.csi.given);
  c.value("designation target", a.designation_target, b.designation_target);
  c.value("designation intermediate", a.designation_intermediate, b.designation_intermediate);
  c.value("switch step", a.switch_step, b.switch_step);
  compare_format(c, "applied format", a.applied_format, b.applied_format);

  const DrcsTransfer &ta = a.drcs, &tb = b.drcs;
  c.value("DRCS transfer set", ta.set, tb.set);
  c.value("DRCS transfer index", ta.index, tb.index);
  c.value("DRCS transfer rows", ta.rows, tb.rows);
  c.value("DRCS transfer width", ta.width, tb.width);
  c.value("DRCS transfer row offset", ta.row_offset, tb.row_offset);
  c.value("DRCS transfer colours", ta.colours, tb.colours);
  c.value("DRCS transfer needed planes", ta.needed_planes, tb.needed_planes);
  c.value("DRCS transfer step", ta.step, tb.step);
  c.values("DRCS transfer pattern", ta.pattern, tb.pattern);
  c.value("DRCS transfer last row mask", ta.last_row_mask, tb.last_row_mask);
  c.value("DRCS transfer half row mask", ta.half_row_mask, tb.half_row_mask);
  c.value("DRCS transfer row index", ta.row_index, tb.row_index);
  c.value("DRCS transfer done planes", ta.done_planes, tb.done_planes);
  c.value("DRCS transfer selected planes", ta.selected_planes, tb.selected_planes);
  c.value("DRCS transfer half row", ta.half_row, tb.half_row);
  c.values("DRCS transfer redraw", ta.redraw, tb.redraw);
  c.value("DRCS transfer any redraw", ta.any_redraw, tb.any_redraw);
  for (size_t i = 0; i < a.drcs_memory.size() && !c.differs(); ++i) {
    const DrcsSlot &sa = a.drcs_memory[i], &sb = b.drcs_memory[i];
    if (std::memcmp(&sa, &sb, sizeof sa) == 0) continue;  // bytes only, no padding
    // Slot 0 holds character 0x20, so slot 33 is reported as DRCS character 65. The prefix is
    // built only for an unequal slot, which spares the equal ones the string work.
    c.set_prefix("DRCS character " + std::to_string(i + 0x20) + " ");
    c.values("pattern byte", sa.pattern, sb.pattern);
    c.value("rows", sa.rows, sb.rows);
    c.value("width", sa.width, sb.width);
    c.value("colours", sa.colours, sb.colours);
    c.set_prefix("");
  }

  const ColourDefinition &ca = a.colour_definition, &cb = b.colour_definition;
  c.value("colour definition number", ca.number, cb.number);
  c.value("colour definition entry", ca.entry, cb.entry);
  c.value("colour definition remaining", ca.remaining, cb.remaining);
  c.value("colour definition second byte", ca.second_byte, cb.second_byte);
  c.value("colour definition first byte", ca.first_byte, cb.first_byte);
  c.values("VT100 glyph", a.vt100_glyphs, b.vt100_glyphs);
}

}  // namespace

// The page goes first, so an unequal cell is reported by its row and column even if state fields
// differ too. decode_next can leave changed cells waiting to be drawn, so run decode_finish on
// both decoders before comparing, or their drawn copies may differ.
std::string decoder_difference(const Decoder& a, const Decoder& b) {
  Comparison c;
  compare_page(c, a.page, b.page);
  compare_state(c, a, b);
  return c.result();
}

}  // namespace zeti
