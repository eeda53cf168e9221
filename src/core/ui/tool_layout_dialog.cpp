/*
 * Runs the dialog through one event lambda that works directly on the caller's settings. Init sets
 * each radio group from its placement byte, a details button passes the matching part of the
 * settings to its own dialog at once, and only the OK button moves the radio choices into the
 * placement bytes. The loop index doubles as the ToolWindowKind value, so the item tables and the
 * enum must keep the same order.
 */
#include "ui/tool_layout_dialog.h"

#include "ui/dialog_helpers.h"
#include "ui/tool_details_dialogs.h"

namespace zeti {

const std::array<std::array<int, 5>, 3> kLayoutRadioItems = {{
    {11713, 11714, 11715, 11716, 11717},  // toolbar
    {11707, 11708, 11709, 11710, 11711},  // status line
    {11701, 11702, 11703, 11704, 11705},  // dial board
}};
const std::array<int, 3> kLayoutDetailsItems = {11718, 11712, 11706};

LayoutDialogResult layout_dialog_run(DialogHost& host, const ResourceFile& resources,
                                     ToolWindowSettings& s,
                                     const std::function<void(ToolWindowKind)>& details_applied) {
  LayoutDialogResult r;
  auto proc = [&](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      for (size_t i = 0; i < 3; ++i)
        set_radio_group(dlg, tool_position(tool_placement(s, ToolWindowKind(i))),
                        kLayoutRadioItems[i]);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    for (size_t i = 0; i < 3; ++i) {
      if (e.item != kLayoutDetailsItems[i]) continue;
      const ToolWindowKind kind = ToolWindowKind(i);
      int confirmed = 0;
      switch (kind) {
        case ToolWindowKind::Toolbar:
          confirmed = toolbar_details_run(host, resources, s.toolbar);
          break;
        case ToolWindowKind::StatusLine:
          confirmed = status_details_run(host, resources, s.status);
          break;
        case ToolWindowKind::DialBoard:
          confirmed = dial_details_run(host, resources, s.dial);
          break;
      }
      if (confirmed == 1 && details_applied) details_applied(kind);
      return true;
    }
    if (e.item == kIdOk) {
      for (size_t i = 0; i < 3; ++i) {
        ToolPlacement& p = tool_placement(s, ToolWindowKind(i));
        const int position = get_radio_group(dlg, kLayoutRadioItems[i]);
        // Only bits 0 to 2 are replaced, so the shown bit survives: 0x09 (top, shown) with
        // position 2 chosen becomes 0x08 | 2 = 0x0A.
        const uint8_t placement = uint8_t((p.placement & ~kToolPositionMask) | position);
        if (placement == p.placement) continue;
        p.placement = placement;
        r.moved[i] = true;
      }
      dlg.end(1);
      return true;
    }
    if (e.item == kIdCancel) {
      dlg.end(0);
      return true;
    }
    return false;
  };
  r.result = dialog_run(host, resources, kLayoutDialog, proc);
  // A caller can act on moved without looking at result first, since no flag is left set unless
  // the dialog ended with 1.
  if (r.result != 1) r.moved = {};
  return r;
}

}  // namespace zeti
