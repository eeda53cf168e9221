// The shell's side of the tool windows: opening them at start, showing and hiding
// them (20057, 20055, 20015), the layout dialog (20024), the toolbar's and the dial
// board's clicks, the lamps and the connect button after the pump, and the
// dial-board text sent at the next idle turn.
#include "app/zeti.h"
#include "transport/line_status.h"
#include "ui/lamps.h"
#include "ui/tool_layout_dialog.h"
#include "ui/toolbar_layout.h"

namespace zeti {

void save_settings(Zeti& z);

namespace {

constexpr unsigned kReopenAll = 0x7;

void show_menu_checks(Zeti& z) {
  for (ToolWindowKind kind :
       {ToolWindowKind::Toolbar, ToolWindowKind::StatusLine, ToolWindowKind::DialBoard})
    z.window->menu_check(tool_window_toggle_command(kind),
                         tool_shown(tool_placement(z.tools.settings, kind)));
}

void run_layout_dialog(Zeti& z) {
  if (!z.dialogs) return;
  // A confirmed details dialog shows at once and is saved at once, whatever becomes
  // of the layout dialog around it.
  const LayoutDialogResult r =
      layout_dialog_run(*z.dialogs, z.resources, z.tools.settings, [&z](ToolWindowKind kind) {
        if (z.window) z.window->tool_window_relayout(static_cast<int>(kind));
        save_settings(z);
      });
  if (r.result == 1) save_settings(z);
  if (r.result != 1 || !z.window) return;
  unsigned reopen = 0;
  for (size_t i = 0; i < r.moved.size(); ++i)
    if (r.moved[i]) reopen |= 1u << i;
  z.window->tool_windows_changed(reopen);
}

}  // namespace

void shell_tools_start(Zeti& z) {
  if (!z.window) return;
  show_menu_checks(z);
  z.window->tool_windows_changed(kReopenAll);
  for (const LampState& l : lamp_states(z.transport.status)) z.window->status_lamp(l.item, l.lit);
  z.window->toolbar_check(20013, line_online(z.transport));
}

bool shell_tool_command(Zeti& z, int command) {
  ToolWindowKind kind;
  if (tool_window_for_command(command, kind)) {
    const bool shown = tool_window_toggle(z.tools, kind);
    if (z.window) {
      z.window->menu_check(command, shown);
      z.window->tool_windows_changed(0);
    }
    return true;
  }
  if (command == 20024) {
    run_layout_dialog(z);
    return true;
  }
  return false;
}

void shell_tools_after_pump(Zeti& z, uint16_t changed) {
  if (!z.window || !changed) return;
  for (const LampState& l : lamp_changes(changed, z.transport.status))
    z.window->status_lamp(l.item, l.lit);
  if (changed & kStatusDcd) {
    z.window->toolbar_enable(20013, true);
    z.window->toolbar_check(20013, status_online(z.transport.status));
  }
}

// A pressed dial-board button's text waits for the macro tick, which sends it among
// the terminal's automatic answers when no macro command is running.
void shell_send_dial_text(Zeti& z) {
  if (!z.session.answers.dial_board.empty()) return;
  std::string text;
  if (!dial_board_take(z.tools, text)) return;
  keep_macro_keys(z, text);
  z.session.answers.dial_board = text;
}

void zeti_toolbar_click(Zeti& z, int command, bool checked) {
  zeti_command(z, toolbar_click_command(command, checked));
}

void zeti_dial_board_click(Zeti& z, std::string_view caption) {
  dial_board_press(z.tools, caption);
}

void zeti_tool_window_closed(Zeti& z, ToolWindowKind kind) {
  zeti_command(z, tool_window_toggle_command(kind));
}

void zeti_tool_window_moved(Zeti& z, ToolWindowKind kind, const ToolRect& screen) {
  ToolPlacement& p = tool_placement(z.tools.settings, kind);
  if (p.placement == kToolShown) tool_take_floating_rect(p, screen);  // floating and shown
}

}  // namespace zeti
