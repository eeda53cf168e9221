// A new Zeti home gets the installed defaults: the page fonts under FONTS/ and the demo
// recording. Files the home already has are left alone, so a user's own files survive.
#pragma once

#include <string>

namespace zeti {

// Copies every "*.FNT" of `font_dir` into home + "/FONTS" and, when given, the file
// `demo` to home + "/ZETI0001.LOG", each only where the home lacks it (written
// atomically). False when something could not be copied.
bool home_install_defaults(const std::string& home, const std::string& font_dir,
                           const std::string& demo);

}  // namespace zeti
