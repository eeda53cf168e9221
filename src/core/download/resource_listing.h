// A readable listing of a resource file: one line per entry, and below it the
// contents of dialogs, string tables, menus and bitmaps.
#pragma once

#include <string>

#include "download/resource_file.h"

namespace zeti {

std::string res_listing(const ResourceFile& file, const std::string& file_name);

// 'text' with quotes, backslash escapes for control bytes and \xNN above 0x7E.
std::string res_quote(const std::string& text);

}  // namespace zeti
