// What the renderer needs of the page window: repainting of a rectangle of its client
// area, an immediate update of what is invalid, the status line's font field and
// the toolbar's format indicator.
// The Qt page window implements it; tests use a recording fake.
#pragma once

#include <string_view>

namespace zeti {

// A rectangle in window coordinates; right and bottom are exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};

class PageWindowPort {
 public:
  virtual ~PageWindowPort() = default;
  // The rectangle is to be painted again from the pixel rows.
  virtual void invalidate(const PixelRect& rect) = 0;
  // Paint what is invalid now, not at the next idle moment.
  virtual void update_now() = 0;
  // The status line's font field, e.g. "12x10".
  virtual void show_font_size(std::string_view text) = 0;
  // The page's format has this many columns now: the toolbar's 40/80 button shows
  // whether it has 80.
  virtual void show_columns(int columns) { (void)columns; }
};

}  // namespace zeti
