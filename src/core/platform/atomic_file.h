// Replacing a file the program writes for itself so that a crash, a full disk or a
// failed write never leaves it truncated: the bytes go to a sibling file that is
// flushed to disk and then renamed over the old one.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace zeti {

// Writes `bytes` as the new content of `path`, created with `mode` (0600 by default:
// the settings and macro files hold scrambled passwords). On any failure the old file
// is left as it was, the sibling is removed, and the result is false.
bool file_replace_atomically(const std::string& path, std::string_view bytes, mode_t mode = 0600);

}  // namespace zeti
