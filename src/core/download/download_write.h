// The file steps the downloads share: all of a block to the file, retried after
// signals, and the free space before a file is created. Both routines are parameters
// so that tests can play a full disk.
#pragma once

#include <sys/statvfs.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zeti {

using DownloadWriteFn = ssize_t (*)(int fd, const void* bytes, size_t count);

// The bytes written; when fewer than `count`, *error holds the reason (ENOSPC for a
// write that took nothing).
inline size_t download_write_all(DownloadWriteFn write, int fd, const uint8_t* bytes, size_t count,
                                 int* error) {
  size_t done = 0;
  *error = 0;
  while (done < count) {
    const ssize_t n = write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += size_t(n);
  }
  return done;
}

// Bytes free for an ordinary user in the file system of `dir`; unlimited when that
// cannot be learnt (the writes then tell).
using FreeSpaceFn = uint64_t (*)(const std::string& dir);
inline uint64_t download_free_space(const std::string& dir) {
  struct statvfs s;
  if (statvfs(dir.c_str(), &s) != 0) return UINT64_MAX;
  return uint64_t(s.f_bavail) * s.f_frsize;
}

// A file was created: its name as stored, the path being written (it gets the name
// when complete) and the counter of bytes written and not yet taken by a reader that
// follows the file (it takes off what it reads; -1 once the file is closed).
using DownloadOpenFn = void (*)(void* context, const std::string& name, const std::string& path,
                                int32_t* unread);

}  // namespace zeti
