// Picking the font whose cell size makes the page fill the available area best.
#pragma once

#include <cstdint>

namespace zeti {

// The enabled font for which the page ((last_column + 1) x width by (last_row + 1) x
// height) is strictly smaller than the available area in both directions and
// leaves the smallest leftover area (available width - page width) x (available
// height - page height); the lower index wins a tie. Index 0 when none fits.
// When the page at the list's largest cell fits, the larger sizes beyond the list
// compete by the same rule (an index from kFontCount on).
int choose_font(int last_column, int last_row, int available_width, int available_height);

}  // namespace zeti
