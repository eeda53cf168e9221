/*
 * Replaces a file by way of a sibling: the bytes are written and flushed under a temporary name,
 * then renamed over the target, so that whoever opens the path finds the old content or the new.
 * Replacing and cleaning up both resolve symbolic links first, so they work in the same directory,
 * that of the real file. The cleanup knows a leftover by its name and file type alone, so it must
 * not run while a replace of the same file is under way.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"

namespace zeti {

namespace {

constexpr const char* kTempSuffix = ".XXXXXX";
// The dot and the six letters mkstemp fills in; must stay in step with kTempSuffix.
constexpr size_t kTempSuffixLength = 7;

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_temp_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string file_link_target(const std::string& path) {
  std::string at = path;
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    // One byte more than the reported length, so a completely filled buffer shows that the link
    // may have been cut short.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return at;
    target.resize(static_cast<size_t>(n));
    // A relative target counts from the link's own directory: "/a/link" pointing to "b" gives
    // "/a/b".
    at = target[0] == '/' ? target : directory_of(at) + "/" + target;
  }
  return at;
}

bool file_replace_atomically(const std::string& path, std::string_view bytes, mode_t mode) {
  const std::string target = file_link_target(path);
  // Only a file is replaced: a directory, FIFO or device in its place stays.
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // Beside the target, because rename cannot cross file systems.
  std::string temp = target + kTempSuffix;
  int fd = ::mkstemp(temp.data());  // created with mode 0600
  if (fd < 0) return false;
  bool ok =
      (mode == 0600 || ::fchmod(fd, mode) == 0) && fd_write_all(fd, bytes) && ::fsync(fd) == 0;
  // Kept now, since the close and unlink that follow may overwrite errno.
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = error;  // the cause, for the caller's message
    return false;
  }
  // Make the rename itself durable; a failure here no longer risks the content.
  int dir = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

int file_remove_leftovers(const std::string& path) {
  const std::string target = file_link_target(path);
  const std::string dir = directory_of(target), name = name_of(target);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    // For "x.ini" an entry must have 12 characters, start with "x.ini" and go on with a dot.
    if (entry.size() != name.size() + kTempSuffixLength || entry.compare(0, name.size(), name) ||
        entry[name.size()] != '.')
      continue;
    bool temp = true;
    for (size_t i = name.size() + 1; i < entry.size(); ++i) temp = temp && is_temp_letter(entry[i]);
    struct stat st;
    const std::string full = dir + "/" + entry;
    if (temp && ::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::unlink(full.c_str()) == 0)
      ++removed;
  }
  ::closedir(d);
  return removed;
}

}  // namespace zeti
