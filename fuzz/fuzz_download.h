// What the download fuzz targets share: a scratch directory for the files they
// create, a write step that only counts, and the check that a file stays inside it.
#pragma once

#include <stdlib.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_download {

inline ssize_t count_only(int, const void*, size_t count) {
  return ssize_t(count);
}

inline const std::string& scratch() {
  static const std::string dir = [] {
    char name[] = "/tmp/zeti-fuzz-download-XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return dir;
}

// Aborts when `path` is not a file directly inside the scratch directory.
inline void check_inside(const std::string& path) {
  if (path.empty()) return;
  const std::string& dir = scratch();
  if (path.rfind(dir + "/", 0) != 0 || path.find('/', dir.size() + 1) != std::string::npos)
    std::abort();
}

inline void clear_scratch() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), error))
    std::filesystem::remove(entry.path(), error);
}

}  // namespace fuzz_download
