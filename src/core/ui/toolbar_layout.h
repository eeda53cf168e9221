// The toolbar's buttons inside its window: a row when the window is wider than high,
// else a column; 24 x 24 pixels each, 4 pixels from the start, an 8-pixel gap after
// a button whose gap bit is set.
#pragma once

#include <string>
#include <vector>

#include "ui/tool_layout.h"

namespace zeti {

std::vector<ToolItemPlacement> toolbar_layout(const ToolbarSettings& s, int width, int height);

// The command a click on the toolbar button `command` sends to the main window: the
// toggle buttons send the command for the other state.
int toolbar_click_command(int command, bool checked);

// The toolbar button that is enabled and greyed with the menu item `command`, 0 for
// none. The connect and terminal buttons have no such item: the shell sets them while
// it dials and hangs up.
int toolbar_button_of_menu_item(int command);

// A button's tooltip (cp1252): the name of the command a click sends in its present
// state, so a toggle button tells what it will do.
std::string toolbar_button_tip(int command, bool checked);

}  // namespace zeti
