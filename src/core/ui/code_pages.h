// Texts of the dBASE files are in the DOS character set (code page 437); dialogs
// show the Windows character set (code page 1252). The conversion at the dialog edge.
#pragma once

#include <string>
#include <string_view>

namespace zeti {

// Each byte as the same character of the other set; one the target lacks becomes '?'.
std::string dos_to_windows(std::string_view text);
std::string windows_to_dos(std::string_view text);

}  // namespace zeti
