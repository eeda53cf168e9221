// rc16: compiles a resource script into a Win16 resource file (".RES").
//
// The dialect: "#define NAME value"; NUMBER DIALOG x, y, cx, cy with STYLE, CAPTION,
// FONT, MENU and CLASS and a BEGIN ... END block of CONTROL, PUSHBUTTON,
// DEFPUSHBUTTON, LTEXT, CTEXT, RTEXT, EDITTEXT, GROUPBOX, CHECKBOX, AUTOCHECKBOX,
// RADIOBUTTON, AUTORADIOBUTTON, LISTBOX, COMBOBOX, SCROLLBAR and ICON lines;
// STRINGTABLE; NUMBER BITMAP "file.bmp"; NUMBER ICON "file.ico"; NUMBER MENU with
// POPUP and MENUITEM. BEGIN/END may be written as braces. Every resource has a
// numeric type and number. The script is UTF-8; its texts are stored in the Windows
// character set, and \xNN and octal escapes give bytes directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zeti_rc16 {

// Reads a file named by the script (relative to the script's folder).
using RcFileReader = std::function<bool(const std::string& path, std::vector<uint8_t>& out)>;

struct RcInput {
  std::string_view source;  // the script
  std::string file_name;    // for messages: "<file_name>:<line>: <text>"
  RcFileReader read_file;   // may be empty when the script names no files
};

// On failure `error` holds one message with file name and line.
bool rc_compile(const RcInput& input, std::vector<uint8_t>& out, std::string& error);

}  // namespace zeti_rc16
