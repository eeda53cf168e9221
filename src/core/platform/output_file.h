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

// The first free name DIR/ZETInnnn.EXT (0001 to 9999) taken for a new file of `bytes`,
// made whole or not at all and never over a file that exists. The name in *path; false
// with a German text in *error when none is free or the write failed.
bool output_file_write_unique(const std::string& dir, const char* extension, std::string_view bytes,
                              std::string* path, std::string* error);

// The first free name DIR/ZETInnnn.EXT created empty for writing (mode 0644, never an
// existing file). The descriptor, or -1 with a German text in *error.
int output_file_create_unique(const std::string& dir, const char* extension, std::string* path,
                              std::string* error);

}  // namespace zeti
