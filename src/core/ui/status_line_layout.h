// The status line's fields inside its window, 17 pixels high. As a line (wider than
// high) the fields line up from the right edge in table order and the message field
// takes what is left at the left; as a column each value field gets a row of its
// own, 19 pixels apart, and the shown lamps share rows side by side.
#pragma once

#include <vector>

#include "ui/tool_layout.h"

namespace zeti {

std::vector<ToolItemPlacement> status_line_layout(const StatusLineSettings& s, int width,
                                                  int height);

}  // namespace zeti
