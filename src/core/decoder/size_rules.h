// The size rules of commit_cell, each stated once: when a double width or a double height
// asked for is not shown, and when a cell is covered by a larger neighbour. They read the
// shown sizes of the neighbours (what those are drawn with). commit_cell's full rules,
// the batch of a row with sizes and cell_covered all ask these.
//
// A cell at `column` of a row: `line` is the row's cells, `above` the row above and
// `below` the row below (null beyond the page's first row or last slot).
#pragma once

#include "decoder/page.h"

namespace zeti {

// A double width needs the cell to its right: it is not shown in the last column, nor
// where the cell above-right shows double height (that cell's lower half lies there).
inline bool double_width_blocked(const ScreenFormat& f, const PageCell* above, int column) {
  return column >= f.last_column || (above && (above[column + 1].shown_size & kSizeDoubleHeight));
}

// A double height needs the row below. What keeps a whole row from it: the format's last
// row, the scroll area's bottom row, the row above the scroll area's top.
inline bool row_blocks_double_height(const ScreenFormat& f, int row, int scroll_top,
                                     int scroll_bottom) {
  return row >= f.last_row || row == scroll_bottom || row + 1 == scroll_top;
}
// What keeps one cell from it: the cell or the cell below is protected.
inline bool cells_block_double_height(const PageCell& cell, const PageCell& below) {
  return ((cell.flags | below.flags) & kFlagProtected) != 0;
}
// Both together. `below` is read only where the row allows a double height, so never
// in the last slot.
inline bool double_height_blocked(const ScreenFormat& f, int row, int scroll_top, int scroll_bottom,
                                  const PageCell& cell, const PageCell* below) {
  return row_blocks_double_height(f, row, scroll_top, scroll_bottom) ||
         cells_block_double_height(cell, *below);
}

// A cell is covered, shows nothing of its own and is not drawn, where the cell above
// shows double height, the cell to its left double width or the cell above-left double
// size: that larger character paints its area.
inline bool covered_by_neighbours(const PageCell* above, const PageCell* line, int column) {
  return (above && (above[column].shown_size & kSizeDoubleHeight)) ||
         (column > 0 && (line[column - 1].shown_size & kSizeDoubleWidth)) ||
         (above && column > 0 && above[column - 1].shown_size == kSizeDouble);
}

}  // namespace zeti
