/*
 * Gives each test its own temporary directory, named from process id and test name, and deletes it
 * when the object goes.
 */
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace zeti_test {

ScratchDir::ScratchDir() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "zeti";
  // Parameterised test names contain slashes, which would otherwise make nested directories.
  for (char& c : name)
    if (c == '/') c = '_';
  std::filesystem::path p =
      std::filesystem::temp_directory_path() / ("zeti-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  path = p.string();
}

ScratchDir::~ScratchDir() {
  // With an error code the removal reports failure without throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string ScratchDir::file(const std::string& name) const {
  return path + "/" + name;
}

bool write_bytes(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  // Closing comes first so the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace zeti_test
