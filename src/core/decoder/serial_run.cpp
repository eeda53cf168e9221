// The serial attributes' run rule: from the cursor rightwards, every cell whose field
// equals that of the cell at the cursor takes the new value; then the attribute's
// position is filled. In rows without sizes the run only marks its cells for drawing
// (mark_field_run); elsewhere each cell takes the full size rules, at once or batched.
#include <cstddef>

#include "decoder/decoder_internal.h"

namespace zeti {

namespace {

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

}  // namespace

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
    if (end > column && open_batch(d, sized, column)) {
      // A waiting cell shows what it was committed with (see open_batch).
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
        commit_in_row(d, sized, x, true);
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
