// A new Zeti home gets the installed defaults: the page fonts under FONTS/, the demo
// recording and the program's other files (the guide, the modem list). Files the home already has
// are left alone, so a user's own files survive.
#pragma once

#include <string>
#include <vector>

namespace zeti {

// Copies every "*.FNT" of `font_dir` into home + "/FONTS" and, when given, the file
// `demo` to home + "/ZETI0001.LOG", each only where the home lacks it (written
// atomically), and each of `files` under its own name into the home. A file that is not
// installed is skipped. False when something could not be copied.
bool home_install_defaults(const std::string& home, const std::string& font_dir,
                           const std::string& demo, const std::vector<std::string>& files = {});

}  // namespace zeti
