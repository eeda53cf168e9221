// The write step the downloads share: all of a block to the file, retried after
// signals. The write routine is a parameter so that tests can play a full disk.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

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

}  // namespace zeti
