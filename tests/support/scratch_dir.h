// A fresh, empty directory for one test's files, removed again at the end of the test.
#pragma once

#include <string>

namespace zeti_test {

struct ScratchDir {
  std::string path;
  ScratchDir();  // below the system's temporary directory, named after the running test
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // path + "/" + name
  std::string file(const std::string& name) const;
};

// Writes bytes to a file; false when that fails.
bool write_bytes(const std::string& path, const void* data, size_t size);

}  // namespace zeti_test
