// The German names of the menu commands, as the key mapping dialog shows them.
#pragma once

namespace zeti {

// The name of a command number (cp1252), or null when the command has none.
const char* command_name(int command);

}  // namespace zeti
