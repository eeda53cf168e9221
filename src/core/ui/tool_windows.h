// The tool windows' state in the running program: their arrangement (the settings
// sections) and the dial-board text, the bytes of the last dial-board button
// pressed, which wait for the next idle macro tick to be sent.
#pragma once

#include <string>
#include <string_view>

#include "ui/tool_window_settings.h"

namespace zeti {

struct ToolWindows {
  ToolWindowSettings settings = tool_window_defaults();
  std::string dial_text;  // cp1252 bytes; may be empty and still pending
  bool dial_pending = false;
};

// A click on a dial-board button with this caption: its bytes replace any text that
// is still waiting.
void dial_board_press(ToolWindows& t, std::string_view caption);
// Takes the waiting text; false when none waits.
bool dial_board_take(ToolWindows& t, std::string& text);

// The menu command that shows or hides each tool window (also sent when a floating
// window is closed by its close box), and the reverse.
int tool_window_toggle_command(ToolWindowKind kind);
bool tool_window_for_command(int command, ToolWindowKind& kind);

// The placement byte toggles its shown bit; returns the new state.
bool tool_window_toggle(ToolWindows& t, ToolWindowKind kind);

}  // namespace zeti
