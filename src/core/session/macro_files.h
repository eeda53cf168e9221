// Macro files: the macro directory (section MAKRO) and the writing of the scripts
// the program runs. Every script is written the same way: macro_create, one
// macro_line per command, macro_run; the next macro_tick opens and runs it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "config/setting_table.h"
#include "session/session.h"

namespace zeti {

std::array<SettingDescriptor, 3> macro_settings_table(MacroSettings& s);

// Creates the macro directory (mode 0700) when it does not exist; run after the
// settings were read. True when it exists afterwards.
bool macro_directory_create(const Session& s);

// The file of macro `name`: PATH followed by the name, or, when the name holds a
// backslash, the name itself through program_path.
std::string macro_file_path(const Session& s, std::string_view name);

// Saves the running macro's context (if any) behind a fresh one. False when the
// chain is already kMacroDepthMax deep.
bool macro_push(Session& s);
// Restores the saved context, if there is one. False when there was none.
bool macro_pop(Session& s);
// Runs macro file `name` (see macro_file_path) from the next tick on; a running
// macro is pushed and goes on afterwards. False when the chain is too deep.
bool macro_start(Session& s, std::string_view name);
// A macro name as CALL takes it: the extension after the last dot (of the last path
// component) replaced by ".MAK", or ".MAK" added.
std::string with_macro_extension(std::string name);
// Closes the file being read or written and forgets its name.
void macro_close(MacroContext& m);

// Creates the file anew, readable by the user only. On failure the name is cleared
// and the result is false (a running macro then goes on).
bool macro_create(Session& s, std::string_view name);
// Appends the text and CR LF. Line ends inside the text become blanks, so a value
// put into a line can never start a line of its own.
bool macro_line(Session& s, std::string_view text);
// Closes the file being created; its name stays set, so the next tick runs it.
bool macro_run(Session& s);

}  // namespace zeti
