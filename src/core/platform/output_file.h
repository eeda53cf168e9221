// Files the user names as output (pictures, page texts): a regular file is replaced
// atomically, so a failed write leaves the old one; a device or FIFO (/dev/stdout, a
// pipe) is written into and never removed or replaced by a plain file.
#pragma once

#include <string>
#include <string_view>

namespace zeti {

// Writes `bytes` as the content of `path`. A symbolic link is followed and its target
// replaced. False with a German text in *error (the path and the reason) on failure;
// nothing that existed before is lost then.
bool output_file_write(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace zeti
