// The dirty region: one rectangle in window coordinates that collects what the
// renderer drew until it is flushed to the page window. Nearby rectangles join it,
// so a line of text costs one repaint; a distant one makes the old region go to the
// window at once and starts a new one.
#pragma once

#include "platform/page_window_port.h"

namespace zeti {

struct DirtyRegion {
  PixelRect rect;
  bool empty = true;
};

// Joins (left, top, width, height) to the region. When the horizontal gap between
// the two is more than 2 x cell_width or the vertical gap more than 2 x cell_height,
// the old region is invalidated in the window (when there is one) and the rectangle
// becomes the region.
void mark_dirty(DirtyRegion& region, PageWindowPort* window, int left, int top, int width,
                int height, int cell_width, int cell_height);

// Invalidates a non-empty region in the window and empties it.
void dirty_region_hand_over(DirtyRegion& region, PageWindowPort* window);

}  // namespace zeti
