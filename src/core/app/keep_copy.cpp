// Copying from the page: the cells marked with the mouse, or the whole page, as text
// and as picture to the clipboard.
#include <algorithm>

#include "app/keep.h"
#include "app/zeti.h"
#include "decoder/cp437.h"
#include "decoder/page_ops.h"
#include "platform/page_window_port.h"

namespace zeti {

namespace {

constexpr int kKeyC = 0x43;

struct CellSize {
  int width = 0, height = 0;
};

// Whole pixels per cell, rounded down: a page 643 pixels wide with last_column 39 gives 643 / 40 =
// 16, which leaves 3 pixels at the right edge that belong to no cell.
CellSize cell_size(const Zeti& z) {
  const DisplayGeometry& g = z.renderer.geometry;
  const ScreenFormat& f = z.decoder->page.format;
  return {g.page_width / (f.last_column + 1), g.page_height / (f.last_row + 1)};
}

// The cell under a point, a point outside the page taken to its edge.
void cell_at(const Zeti& z, int x, int y, int& column, int& row) {
  const CellSize cell = cell_size(z);
  const ScreenFormat& f = z.decoder->page.format;
  const DisplayGeometry& g = z.renderer.geometry;
  // The clamp gives the left-over pixels at the edge to the last cell: 642 pixels in, 642 / 16 =
  // 40 becomes column 39. The divisor is at least 1 because a page narrower than its column count
  // has a cell width of 0.
  column = std::clamp((x - g.left) / std::max(cell.width, 1), 0, int{f.last_column});
  row = std::clamp((y - g.top) / std::max(cell.height, 1), 0, int{f.last_row});
  if (x < g.left) column = 0;
  if (y < g.top) row = 0;
}

}  // namespace

void keep_select(Zeti& z, int x0, int y0, int x1, int y1) {
  int c0, r0, c1, r1;
  cell_at(z, x0, y0, c0, r0);
  cell_at(z, x1, y1, c1, r1);
  CellSelection& s = z.keep.selection;
  // The old selection is compared so that the window hears only of real changes; a move within the
  // same cell causes no notice.
  const CellSelection before = s;
  s.column = std::min(c0, c1);
  s.row = std::min(r0, r1);
  // Both end cells count, in whichever direction the mouse went: from column 7 back to column 3
  // gives column 3 and 5 columns.
  s.columns = std::abs(c1 - c0) + 1;
  s.rows = std::abs(r1 - r0) + 1;
  const bool same = before.column == s.column && before.row == s.row &&
                    before.columns == s.columns && before.rows == s.rows;
  if (!same && z.window) z.window->selection_changed();
}

void keep_select_clear(Zeti& z) {
  if (z.keep.selection.columns == 0) return;
  z.keep.selection = CellSelection{};
  if (z.window) z.window->selection_changed();
}

bool keep_selection_rect(const Zeti& z, PixelRect& rect) {
  const CellSelection& s = z.keep.selection;
  // A selection without columns or rows leaves rect untouched.
  if (s.columns <= 0 || s.rows <= 0) return false;
  const CellSize cell = cell_size(z);
  const DisplayGeometry& g = z.renderer.geometry;
  rect.left = g.left + s.column * cell.width;
  rect.top = g.top + s.row * cell.height;
  // The right and bottom edges lie just past the last cell: columns 3 to 7 at 16 pixels span 48 to
  // 128 from the page's left.
  rect.right = rect.left + s.columns * cell.width;
  rect.bottom = rect.top + s.rows * cell.height;
  return true;
}

std::string keep_copy_text(const Zeti& z) {
  const ScreenFormat& f = z.decoder->page.format;
  CellSelection s = z.keep.selection;
  if (s.columns <= 0) s = {0, 0, f.last_column + 1, f.last_row + 1};
  std::string out;
  // Rows are checked against the present format, since the selection may have been made in a
  // taller one.
  for (int y = s.row; y < s.row + s.rows && y <= f.last_row; ++y) {
    std::string line;
    const int count = std::min(s.columns, f.last_column + 1 - s.column);
    if (count <= 0) break;  // marked in a wider format than the page has now
    for (char c : read_text(*z.decoder, s.column, y, count))
      append_cp437_as_utf8(line, c == 0 ? ' ' : static_cast<uint8_t>(c));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A blank row still gives an empty line, so the rows keep their distance in the copied text.
    out += line + "\n";
  }
  return out;
}

bool keep_is_copy_key(const Zeti& z, int virtual_key) {
  const uint8_t m = z.keys.key_modifiers;
  return virtual_key == kKeyC && (m & kModCtrl) && (m & kModShift) && !(m & kModAlt) &&
         !(m & kModSuspended);
}

}  // namespace zeti
