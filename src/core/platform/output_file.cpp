#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_io.h"

namespace zeti {

namespace {

bool fail(std::string* error, const std::string& path, const char* reason) {
  if (error) *error = "Datei nicht geschrieben: " + path + " (" + reason + ")";
  return false;
}

// Devices and FIFOs take the bytes as they are: no sibling file, no rename.
bool write_into(const std::string& path, std::string_view bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(error, path, std::strerror(errno));
  const bool ok = fd_write_all(fd, bytes);
  const int err = errno;
  if (::close(fd) != 0 && ok) return fail(error, path, std::strerror(errno));
  return ok || fail(error, path, std::strerror(err));
}

// A file that does not exist yet has no old content to protect, so it goes without
// the flush to disk the replacement of an existing one needs (that flush is most of
// the time of writing many small pictures). It still appears whole or not at all.
// False with errno EEXIST when the name was taken meanwhile, EINVAL where the file
// system has no rename that refuses to replace.
bool write_new(const std::string& path, std::string_view bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0644) == 0 && fd_write_all(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  if (ok && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  const int err = errno;
  ::unlink(temp.c_str());
  errno = err;
  return false;
}

constexpr int kUniqueNames = 9999;

std::string unique_name(const std::string& dir, const char* extension, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "ZETI%04d.%s", n, extension);
  return dir.empty() ? std::string(name) : dir + "/" + name;
}

bool no_free_name(std::string* error, const std::string& dir, const char* extension) {
  if (error)
    *error = "Kein freier Dateiname ZETI0001." + std::string(extension) + " bis ZETI9999." +
             extension + " in " + dir;
  return false;
}

}  // namespace

bool output_file_write_unique(const std::string& dir, const char* extension, std::string_view bytes,
                              std::string* path, std::string* error) {
  for (int n = 1; n <= kUniqueNames; ++n) {
    const std::string name = unique_name(dir, extension, n);
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0) continue;
    if (write_new(name, bytes)) {
      if (path) *path = name;
      return true;
    }
    if (errno == EEXIST) continue;  // taken meanwhile
    return fail(error, name, std::strerror(errno));
  }
  return no_free_name(error, dir, extension);
}

int output_file_create_unique(const std::string& dir, const char* extension, std::string* path,
                              std::string* error) {
  for (int n = 1; n <= kUniqueNames; ++n) {
    const std::string name = unique_name(dir, extension, n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0) {
      if (path) *path = name;
      return fd;
    }
    if (errno == EEXIST) continue;
    fail(error, name, std::strerror(errno));
    return -1;
  }
  no_free_name(error, dir, extension);
  return -1;
}

bool output_file_write(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) return fail(error, path, "kein Dateiname");
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(error, path, "ist ein Verzeichnis");
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
      return write_into(path, bytes, error);
    if (!S_ISREG(st.st_mode)) return fail(error, path, "keine gewöhnliche Datei");
  } else if (errno == ENOENT && ::lstat(path.c_str(), &st) != 0) {
    if (write_new(path, bytes)) return true;
    // Taken meanwhile, or a file system without the no-replace rename: the full way.
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS)
      return fail(error, path, std::strerror(errno));
  }
  // A link stays a link: the file it points to gets the new content.
  std::string target = path;
  struct stat link;
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
  }
  errno = 0;
  if (!file_replace_atomically(target, bytes, 0644))
    return fail(error, path, errno ? std::strerror(errno) : "Schreibfehler");
  return true;
}

}  // namespace zeti
