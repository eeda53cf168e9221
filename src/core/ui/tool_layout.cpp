/*
 * Computes the rectangles of the tool windows, docked or floating. Docked windows cut their bands
 * off a shrinking client rectangle, and the page gets the rest. For floating windows,
 * tool_floating_rect reads the stored rectangle and tool_take_floating_rect writes it back;
 * between them a rectangle can be grown to fit its items and moved onto the screen. The sizes in
 * the fit functions have to agree with the layouts that place the items, or a fitted window would
 * still cut some off.
 */
#include "ui/tool_layout.h"

#include <algorithm>

namespace zeti {

namespace {

struct Band {
  int width, height;
};
// Toolbar, status line, dial board.
constexpr Band kBands[] = {{28, 28}, {88, 24}, {60, 74}};

}  // namespace

// The kind is the index, so kBands has to follow the order of ToolWindowKind.
int tool_band_width(ToolWindowKind kind) {
  return kBands[static_cast<size_t>(kind)].width;
}
int tool_band_height(ToolWindowKind kind) {
  return kBands[static_cast<size_t>(kind)].height;
}

DockLayout dock_tool_windows(const ToolWindowSettings& s, int width, int height) {
  DockLayout d;
  int left = 0, top = 0, right = width, bottom = height;
  const ToolPlacement* places[] = {&s.toolbar.place, &s.status.place, &s.dial.place};
  // The order decides who gets the corners. In 640 x 480 with the toolbar at the top, the status
  // line at the bottom and the dial board at the left, the dial board gets 0, 28, 60, 428 and the
  // page 60, 28, 580, 428.
  for (size_t i = 0; i < 3; ++i) {
    const ToolWindowKind kind = static_cast<ToolWindowKind>(i);
    DockedTool& t = d.tools[i];
    if (!tool_shown(*places[i])) continue;
    t.shown = true;
    const int bw = tool_band_width(kind), bh = tool_band_height(kind);
    switch (tool_position(*places[i])) {
      case kToolTop:
        t.rect = {left, top, right - left, bh};
        top += bh;
        break;
      case kToolBottom:
        t.rect = {left, bottom - bh, right - left, bh};
        bottom -= bh;
        break;
      case kToolLeft:
        t.rect = {left, top, bw, bottom - top};
        left += bw;
        break;
      case kToolRight:
        t.rect = {right - bw, top, bw, bottom - top};
        right -= bw;
        break;
      default: t.floating = true; break;  // floating (and unknown positions) float
    }
  }
  d.page = {left, top, right - left, bottom - top};
  return d;
}

ToolRect tool_min_floating_size(ToolWindowKind kind) {
  if (kind == ToolWindowKind::Toolbar) return {0, 0, 32, 56};
  return {0, 0, 32, 32};
}

ToolRect tool_floating_rect(const ToolPlacement& p, ToolWindowKind kind) {
  const ToolRect min = tool_min_floating_size(kind);
  ToolRect r{p.rect[0], p.rect[1], p.rect[2] - p.rect[0], p.rect[3] - p.rect[1]};
  // A stored 200, 150, 300, 100 would be -50 high if read as edges, so it is taken as 300 x 100.
  if (r.cx < min.cx || r.cy < min.cy) r = {p.rect[0], p.rect[1], p.rect[2], p.rect[3]};
  if (r.cx < min.cx) r.cx = min.cx;
  if (r.cy < min.cy) r.cy = min.cy;
  return r;
}

namespace {

// The length of the toolbar's row or column and its thickness.
ToolRect toolbar_fit(const ToolbarSettings& s, ToolRect r) {
  int length = 4;  // the start, as the layout has it, and the same at the end
  // Three shown buttons, one of them with a gap, need 4 + 3 * 24 + 8 + 4 = 88.
  for (const ToolbarButton& b : s.buttons)
    if (b.flags & kToolButtonShown) length += 24 + ((b.flags & kToolButtonGap) ? 8 : 0);
  length += 4;
  const bool row = r.cy < r.cx;
  int& along = row ? r.cx : r.cy;
  int& across = row ? r.cy : r.cx;
  along = std::max(along, length);
  across = std::max(across, 32);
  // A small row with one button grows to 32 x 32, which would count as a column; a width of 33
  // keeps it a row.
  if (row && r.cy >= r.cx) r.cx = r.cy + 1;  // stays a row
  return r;
}

ToolRect status_line_fit(const StatusLineSettings& s, ToolRect r, int message_width) {
  const bool line = r.cy < r.cx;
  int width = line ? 2 : 4, height = 2;
  bool lamps = false;  // a row of lamps is open (column)
  for (const StatusFieldSlot& f : s.fields) {
    if (!f.shown) continue;
    // As a line, a message of 100 and one field of 40 need 2 + 104 + 42 = 148.
    const int w = f.item == kStatusMessageItem ? message_width + 2 : f.width;
    if (line) {
      width += w + 2;
    } else if (f.width == kLampWidth) {
      lamps = true;
    } else {
      // Lamps add the height of their row only when a value field follows; a row still open at the
      // end is added below.
      height += (lamps ? 17 : 0) + 19;
      lamps = false;
      width = std::max(width, w + 4);
    }
  }
  if (line) {
    r.cx = std::max(r.cx, width);
    r.cy = std::max(r.cy, 24);
  } else {
    r.cx = std::max(r.cx, width);
    r.cy = std::max(r.cy, height + (lamps ? 17 : 0));
  }
  return r;
}

ToolRect dial_board_fit(const DialBoardSettings& s, ToolRect r) {
  int sequences = 0;
  for (size_t k = kDialNumberKeys; k < kDialKeys; ++k) sequences += s.keys[k].shown ? 1 : 0;
  const int cells = (s.numblock ? 4 : 0) + sequences;
  if (cells == 0) return r;
  if (r.cx < r.cy) {  // upright: rows of at least 16 pixels, columns of 16
    r.cy = std::max(r.cy, 4 + 16 * cells);
    r.cx = std::max(r.cx, 4 + 3 * 16);
    return r;
  }
  // Without the number block the height picks the rows: 36 gives 1, 37 gives 2, 100 gives 4. The
  // columns are then rounded up, so 9 cells in 4 rows take 3.
  const int rows = s.numblock ? 4 : r.cy < 37 ? 1 : std::min(4, (r.cy - 4) / 32 + 1);
  const int columns = (cells + rows - 1) / rows;
  r.cy = std::max(r.cy, 4 + 16 * rows);
  r.cx = std::max(r.cx, 4 + 52 * columns);
  return r;
}

}  // namespace

ToolRect tool_floating_fit(const ToolWindowSettings& s, ToolWindowKind kind, const ToolRect& r,
                           int message_width) {
  switch (kind) {
    case ToolWindowKind::Toolbar: return toolbar_fit(s.toolbar, r);
    case ToolWindowKind::StatusLine: return status_line_fit(s.status, r, message_width);
    case ToolWindowKind::DialBoard: break;
  }
  return dial_board_fit(s.dial, r);
}

ToolRect tool_rect_on_screen(const ToolRect& frame, const ToolRect& screen) {
  ToolRect r = frame;
  r.cx = std::min(r.cx, screen.cx);
  r.cy = std::min(r.cy, screen.cy);
  // The size is cut first, so the furthest allowed x is never left of the screen's edge. On a
  // screen 800 wide at 0, a frame 200 wide at 700 moves to 600.
  r.x = std::max(std::min(r.x, screen.x + screen.cx - r.cx), screen.x);
  r.y = std::max(std::min(r.y, screen.y + screen.cy - r.cy), screen.y);
  return r;
}

void tool_take_floating_rect(ToolPlacement& p, const ToolRect& screen) {
  p.rect[0] = int16_t(screen.x);
  p.rect[1] = int16_t(screen.y);
  // An edge, not a size: x 100 with width 200 is stored as 300, the form tool_floating_rect tries
  // first.
  p.rect[2] = int16_t(screen.x + screen.cx);
  p.rect[3] = int16_t(screen.y + screen.cy);
}

int tool_template(ToolWindowKind kind, bool floating) {
  switch (kind) {
    case ToolWindowKind::Toolbar: return floating ? 132 : 123;
    case ToolWindowKind::StatusLine: return floating ? 131 : 122;
    case ToolWindowKind::DialBoard: break;
  }
  return floating ? 130 : 112;
}

}  // namespace zeti
