// Where the tool windows go around the page window, and the record every layout
// inside a tool window produces: one placement per item, in pixels of the tool
// window's client area. The front end applies the placements to its widgets.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/tool_window_settings.h"

namespace zeti {

struct ToolRect {
  int x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const ToolRect&) const = default;
};

// One item of a tool window after a layout: hidden items get zero size.
struct ToolItemPlacement {
  int item = 0;
  bool visible = false;
  ToolRect rect;
  bool set_caption = false;  // the dial board renews its buttons' captions
  std::string caption;       // cp1252 bytes
};

// One tool window after docking: hidden, floating (shown at its floating rectangle)
// or docked at `rect` of the main window's client area.
struct DockedTool {
  bool shown = false;
  bool floating = false;
  ToolRect rect;
};

struct DockLayout {
  ToolRect page;                    // what the page window gets
  std::array<DockedTool, 3> tools;  // indexed by ToolWindowKind
};

// The band a docked tool window cuts from the client area: width when docked left or
// right, height when docked at the top or bottom.
int tool_band_width(ToolWindowKind kind);
int tool_band_height(ToolWindowKind kind);

// Lays the toolbar, the status line and the dial board, in this order, around the
// page window of a client area of width x height at 0, 0.
DockLayout dock_tool_windows(const ToolWindowSettings& s, int width, int height);

inline const DockedTool& docked(const DockLayout& d, ToolWindowKind kind) {
  return d.tools[static_cast<size_t>(kind)];
}

// The screen rectangle a floating tool window opens at. The stored form is left, top,
// right, bottom; a rectangle that would be smaller than the smallest floating window
// (the built-in defaults store a width and a height there) is read as left, top,
// width, height.
ToolRect tool_floating_rect(const ToolPlacement& p, ToolWindowKind kind);
// The smallest client size of a floating tool window.
ToolRect tool_min_floating_size(ToolWindowKind kind);
// The client rectangle grown where it is too small to show all of the window's shown
// buttons or fields, in the orientation the layout gives it (a column when at least as
// high as wide, for the dial board when higher than wide): the toolbar's buttons at
// their size, each status field at its width with `message_width` pixels for the
// message, the dial board's keys at their smallest size.
ToolRect tool_floating_fit(const ToolWindowSettings& s, ToolWindowKind kind, const ToolRect& r,
                           int message_width);
// A window's frame moved fully onto the screen's work area, and made smaller where it
// is larger than that.
ToolRect tool_rect_on_screen(const ToolRect& frame, const ToolRect& screen);
// Takes the floating window's screen rectangle into the placement.
void tool_take_floating_rect(ToolPlacement& p, const ToolRect& screen);

// The templates: docked and floating.
int tool_template(ToolWindowKind kind, bool floating);

}  // namespace zeti
