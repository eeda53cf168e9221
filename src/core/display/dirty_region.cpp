/*
 * Merges drawn rectangles into one pending rectangle, so the window gets few invalidate calls.
 * mark_dirty uses gap on each axis to decide between growing the region and replacing it;
 * dirty_region_hand_over sends what is left and resets it. Without a window the bookkeeping is the
 * same, but the replaced or handed-over rectangle is dropped.
 */
#include "display/dirty_region.h"

#include <algorithm>

namespace zeti {

namespace {

// Distance between [a_begin, a_end) and [b_begin, b_end); 0 when they overlap or touch.
int gap(int a_begin, int a_end, int b_begin, int b_end) {
  if (b_begin >= a_end) return b_begin - a_end;
  if (a_begin >= b_end) return a_begin - b_end;
  return 0;
}

}  // namespace

void mark_dirty(DirtyRegion& region, PageWindowPort* window, int left, int top, int width,
                int height, int cell_width, int cell_height) {
  if (width <= 0 || height <= 0) return;
  const PixelRect r{left, top, left + width, top + height};
  if (region.empty) {
    region.rect = r;
    region.empty = false;
    return;
  }
  PixelRect& d = region.rect;
  // Both axes must be near. With 12 x 10 cells, a region ending at x = 100 still joins a rectangle
  // starting at 124, but not one at 125.
  if (gap(d.left, d.right, r.left, r.right) <= 2 * cell_width &&
      gap(d.top, d.bottom, r.top, r.bottom) <= 2 * cell_height) {
    d = {std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
         std::max(d.bottom, r.bottom)};
    return;
  }
  if (window) window->invalidate(d);
  d = r;
}

void dirty_region_hand_over(DirtyRegion& region, PageWindowPort* window) {
  if (region.empty) return;
  if (window) window->invalidate(region.rect);
  region.empty = true;
  region.rect = {};
}

}  // namespace zeti
