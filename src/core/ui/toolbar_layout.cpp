#include "ui/toolbar_layout.h"

namespace zeti {

namespace {
constexpr int kButtonSize = 24;
constexpr int kStart = 4;
constexpr int kGap = 8;
}  // namespace

std::vector<ToolItemPlacement> toolbar_layout(const ToolbarSettings& s, int width, int height) {
  std::vector<ToolItemPlacement> out;
  const bool row = height < width;
  int x = row ? kStart : (width - kButtonSize) / 2;
  int y = row ? (height - kButtonSize) / 2 : kStart;
  for (const ToolbarButton& b : s.buttons) {
    ToolItemPlacement p;
    p.item = b.command;
    if (b.flags & kToolButtonShown) {
      p.visible = true;
      p.rect = {x, y, kButtonSize, kButtonSize};
      const int step = kButtonSize + ((b.flags & kToolButtonGap) ? kGap : 0);
      (row ? x : y) += step;
    }
    out.push_back(p);
  }
  return out;
}

int toolbar_click_command(int command, bool checked) {
  switch (command) {
    case 20013: return checked ? 20016 : 20013;  // dial / hang up
    case 20010: return checked ? 20012 : 20011;  // reveal / hide concealed text
    case 20004: return checked ? 20006 : 20005;  // attributes on / off
    case 20060: return checked ? 20017 : 20018;  // 40 / 80 columns
    default: return command;
  }
}

}  // namespace zeti
