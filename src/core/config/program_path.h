// Paths of the program's own files. A path that begins with ".\" names a file in the
// Zeti home; backslashes, the separators of the settings and macro files, become "/".
#pragma once

#include <string>
#include <string_view>

namespace zeti {

// ".\ZETI.INI" with home "/home/u/.local/share/zeti" gives
// "/home/u/.local/share/zeti/ZETI.INI"; "C:\TSW\A.GIF" gives "C:/TSW/A.GIF".
std::string program_path(std::string_view home, std::string_view path);

}  // namespace zeti
