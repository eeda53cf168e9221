#include "ui/tool_layout.h"

namespace zeti {

namespace {

struct Band {
  int width, height;
};
// Toolbar, status line, dial board.
constexpr Band kBands[] = {{28, 28}, {88, 24}, {60, 74}};

}  // namespace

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
  if (r.cx < min.cx || r.cy < min.cy) r = {p.rect[0], p.rect[1], p.rect[2], p.rect[3]};
  if (r.cx < min.cx) r.cx = min.cx;
  if (r.cy < min.cy) r.cy = min.cy;
  return r;
}

void tool_take_floating_rect(ToolPlacement& p, const ToolRect& screen) {
  p.rect[0] = int16_t(screen.x);
  p.rect[1] = int16_t(screen.y);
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
