// The layout dialog 117 "Seitenlayout einstellen": per tool window a group of radio
// buttons for its position (floating, top, bottom, left, right) and a "Details"
// button that runs its details dialog. "Ok!" stores every changed position and ends
// with 1; "Abbruch" ends with 0. Changes made in a details dialog are kept either way.
#pragma once

#include <array>
#include <functional>

#include "download/resource_file.h"
#include "platform/dialog_host.h"
#include "ui/tool_window_settings.h"

namespace zeti {

constexpr int kLayoutDialog = 117;

// The radio buttons of each group (positions 0 to 4) and its details button, indexed
// by ToolWindowKind.
extern const std::array<std::array<int, 5>, 3> kLayoutRadioItems;
extern const std::array<int, 3> kLayoutDetailsItems;

struct LayoutDialogResult {
  int result = 0;                  // 1 "Ok!", 0 "Abbruch", -1 no template
  std::array<bool, 3> moved = {};  // the position changed: close and open the window again
};

// `details_applied` runs after a details dialog was confirmed (the window's own
// layout is to be redone); it may be empty.
LayoutDialogResult layout_dialog_run(DialogHost& host, const ResourceFile& resources,
                                     ToolWindowSettings& s,
                                     const std::function<void(ToolWindowKind)>& details_applied);

}  // namespace zeti
