// Replacing a file the program writes for itself so that a crash, a full disk or a
// failed write never leaves it truncated: the bytes go to a sibling file that is
// flushed to disk and then renamed over the old one.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace zeti {

// Writes `bytes` as the new content of `path`, created with `mode` (0600 by default:
// the settings and macro files hold scrambled passwords). A symbolic link is written
// through: its target gets the content and the link stays. Only a regular file (or
// none) is replaced; a directory, FIFO or device stays. On any failure the old
// file is left as it was, the sibling is removed, the result is false and errno
// tells why.
bool file_replace_atomically(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// The file a path names after its symbolic links (a dangling link gives its target);
// the path itself when it is no link.
std::string file_link_target(const std::string& path);

// Removes the siblings a replace of `path` left behind when the program was killed
// while writing ("NAME.XXXXXX", regular files only). Returns how many.
int file_remove_leftovers(const std::string& path);

}  // namespace zeti
