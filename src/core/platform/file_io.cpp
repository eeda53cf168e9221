/*
 * Wraps the POSIX calls for writing, reading and creating directories, which may do only part of
 * the work or be interrupted by a signal, in loops that carry on until the work is finished or has
 * failed.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zeti {

bool fd_write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // A write may take only part of the bytes; the next round goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

ReadStatus file_read_bounded(const std::string& path, size_t limit, std::string& out, int& error) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its type can be
  // checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = errno;
    if (fd >= 0) ::close(fd);
    return ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > limit) {
    ::close(fd);
    return S_ISREG(st.st_mode) ? ReadStatus::TooLarge : ReadStatus::NotRegular;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      ::close(fd);
      return ReadStatus::Failed;
    }
    if (n == 0) break;  // the file got shorter meanwhile
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // The size seen at the start is the most that is read: bytes appended meanwhile are left out,
  // and a shortened file gives a shorter text.
  out.resize(got);
  return ReadStatus::Ok;
}

bool make_directories(const std::string& path) {
  if (path.empty()) return false;
  // Each missing component from the root down.
  for (size_t at = 1; at <= path.size(); ++at) {
    // "/a/b" makes "/a" and then "/a/b"; starting at 1 keeps a leading slash from yielding an
    // empty name.
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported for a plain file of that name, so the type is checked at the end.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace zeti
