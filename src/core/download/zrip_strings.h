// What a provider's string resources mean, and the paths of its files.
//
// A string whose number equals a control's id gives that control its action: a
// program when its first word (up to the first blank) is at least 4 characters long,
// ends in ".EXE" (any case) and the text does not begin with a drive letter and colon
// or a backslash; otherwise a reply text. An edit control's string is
// `N "text"`: N lines (1 when missing or 0) as wide as the quoted text; without
// quotes the whole string is the text and N is 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "download/resource_file.h"

namespace zeti {

bool zrip_is_program(std::string_view text);

// A control's row of the control table, from its class and (for buttons) the low
// byte of its style: push buttons (styles 0, 1 and owner-drawn 11), check boxes and
// radio buttons (2 to 6, 9), other buttons, edits, list boxes, combo boxes, the rest.
enum class ZripControl { Push, Check, OtherButton, Edit, List, Combo, Other };
ZripControl zrip_control_of(uint8_t class_code, uint32_t style);
const char* zrip_control_name(ZripControl control);

// What a provider's controls do: per dialog, each control's row of the control table
// and the action its string gives it (for `zeti-tool res --zrip`).
std::string zrip_control_listing(const ResourceFile& file);

struct ZripEditShape {
  int lines = 1;
  size_t width = 0;
};
ZripEditShape zrip_edit_shape(std::string_view text);
// The text limit of an edit of that shape: the width for one line, N x (width + 2) - 2.
int zrip_edit_limit(const ZripEditShape& shape);

// A provider's or set's name: 1 to 8 capitals, digits or '_' (what the command
// parser can produce), so it never names a path outside the resource root.
bool zrip_valid_name(std::string_view name);

// The provider's directory below the root ("" when the name is not valid, or when the
// directory exists as anything but a real directory, a link included). With `create`
// a missing directory is made.
std::string zrip_provider_directory(const std::string& root, std::string_view provider,
                                    bool create);

// A provider's program as it is started: the argument vector (the runner's words
// first) and the program file inside the provider's directory.
struct ZripProgram {
  std::string program;            // as the string names it
  std::string arguments;          // the rest of the string and the appended text
  std::string path;               // the program file inside the provider's directory
  std::vector<std::string> argv;  // what is started
};
// False when the program path would leave the provider's directory (an absolute path,
// a ".." part, a link pointing out of it) or does not exist.
bool zrip_program_resolve(const std::string& directory, std::string_view text,
                          std::string_view appended, const std::string& runner, ZripProgram& out);

}  // namespace zeti
