/*
 * Keeps the running state of the tool windows: a single slot for dial-board text and the shown bit
 * of each window. A press fills the slot and a later take empties it; the flag, not the text's
 * length, tells whether something waits. The reverse command lookup searches the forward mapping,
 * so the two cannot disagree.
 */
#include "ui/tool_windows.h"

#include "ui/dial_board_layout.h"

namespace zeti {

void dial_board_press(ToolWindows& t, std::string_view caption) {
  t.dial_text = dial_board_click_text(caption);
  t.dial_pending = true;
}

bool dial_board_take(ToolWindows& t, std::string& text) {
  if (!t.dial_pending) return false;
  text = std::move(t.dial_text);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  t.dial_text.clear();
  t.dial_pending = false;
  return true;
}

int tool_window_toggle_command(ToolWindowKind kind) {
  switch (kind) {
    case ToolWindowKind::Toolbar: return 20057;
    case ToolWindowKind::StatusLine: return 20055;
    case ToolWindowKind::DialBoard: break;
  }
  return 20015;
}

bool tool_window_for_command(int command, ToolWindowKind& kind) {
  for (ToolWindowKind k :
       {ToolWindowKind::Toolbar, ToolWindowKind::StatusLine, ToolWindowKind::DialBoard}) {
    if (tool_window_toggle_command(k) != command) continue;
    kind = k;
    return true;
  }
  return false;
}

bool tool_window_toggle(ToolWindows& t, ToolWindowKind kind) {
  ToolPlacement& p = tool_placement(t.settings, kind);
  p.placement ^= kToolShown;
  return tool_shown(p);
}

}  // namespace zeti
