// Small POSIX file helpers the program's own files share: a write that finishes or
// fails, a bounded read of a whole file, and a directory created with its missing
// parents.
#pragma once

#include <string>
#include <string_view>

namespace zeti {

// Writes all of `bytes` to `fd`, retrying after signals. False on any failure.
bool fd_write_all(int fd, std::string_view bytes);

// True when something (a file, a directory) exists at `path`.
bool file_exists(const std::string& path);

// Reads a whole regular file of at most `limit` bytes into `out`. A FIFO or device is
// not waited for. On Failed, `error` holds the system's errno.
enum class ReadStatus { Ok, Failed, NotRegular, TooLarge };
ReadStatus file_read_bounded(const std::string& path, size_t limit, std::string& out, int& error);

// Creates `path` and its missing parents with mode 0700. True when it is a directory
// afterwards.
bool make_directories(const std::string& path);

}  // namespace zeti
