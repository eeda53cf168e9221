/*
 * Places the status fields by one of two walks over the same slot table. The result has one entry
 * per slot in slot order, and each starts out hidden with an empty rectangle, so a walk touches
 * only what it shows. The settings stay unchanged.
 */
#include "ui/status_line_layout.h"

namespace zeti {

namespace {

constexpr int kFieldHeight = 17;
constexpr int kRowStep = 19;

void show_at(ToolItemPlacement& p, ToolRect rect) {
  p.visible = true;
  p.rect = rect;
}

void line_layout(const StatusLineSettings& s, int width, int height,
                 std::vector<ToolItemPlacement>& out) {
  const int y = (height - kFieldHeight) / 2;
  int r = width - 2;  // the free width, right of the message field
  // Backwards, as the last slot stands furthest right. At width 300 a last field of 40 gets x 256,
  // and r becomes 256 for the next one.
  for (size_t n = kStatusFields; n-- > 0;) {
    const StatusFieldSlot& f = s.fields[n];
    ToolItemPlacement& p = out[n];
    if (!f.shown) continue;
    if (f.item == kStatusMessageItem) {
      if (r > 4) show_at(p, {2, y, r - 2, kFieldHeight});
      continue;
    }
    const int w = f.width;
    if (w + 2 < r)
      show_at(p, {r - w - 2, y, w, kFieldHeight});
    else if (r > 2)
      show_at(p, {2, y, r, kFieldHeight});  // squeezed into what is left
    r -= w + 2;
    // At 0 none of the tests above holds, so the slots still to come stay hidden.
    if (r < 0) r = 0;
  }
}

void column_layout(const StatusLineSettings& s, int width, std::vector<ToolItemPlacement>& out) {
  int y = 2;
  int lamps = 0;  // lamps in the current row
  for (size_t n = 0; n < kStatusFields; ++n) {
    const StatusFieldSlot& f = s.fields[n];
    if (!f.shown) continue;
    if (f.width == kLampWidth) {
      show_at(out[n], {2 + kLampWidth * lamps, y, kLampWidth, kFieldHeight});
      ++lamps;
      continue;
    }
    // A value field after lamps closes their row first: lamps at y 21 put it at 38.
    if (lamps) {
      y += kFieldHeight;
      lamps = 0;
    }
    show_at(out[n], {2, y, width - 4, kFieldHeight});
    y += kRowStep;
  }
}

}  // namespace

std::vector<ToolItemPlacement> status_line_layout(const StatusLineSettings& s, int width,
                                                  int height) {
  std::vector<ToolItemPlacement> out(kStatusFields);
  for (size_t n = 0; n < kStatusFields; ++n) out[n].item = s.fields[n].item;
  if (height < width)
    line_layout(s, width, height, out);
  else
    column_layout(s, width, out);
  return out;
}

}  // namespace zeti
