/*
 * Settles which directory is the home and creates it on request. home_option gets the explicit
 * directory from the arguments and home_environment the variables; home_resolve takes the first
 * usable one without touching the disk, so a caller runs home_ensure before writing there.
 */
#include "platform/home.h"

#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"

namespace zeti {

namespace {

bool is_set(const char* value) {
  return value && *value;
}

// Stops at one character so that "/" stays the root, while "/data//" becomes "/data".
std::string without_trailing_slashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

HomeEnvironment home_environment() {
  return {std::getenv("ZETI_HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
}

std::optional<ZetiHome> home_resolve(const std::string& explicit_dir, const HomeEnvironment& env) {
  if (!explicit_dir.empty()) return ZetiHome{without_trailing_slashes(explicit_dir)};
  if (is_set(env.zeti_home)) return ZetiHome{without_trailing_slashes(env.zeti_home)};
  // The XDG base directory rules ignore a relative $XDG_DATA_HOME.
  if (is_set(env.xdg_data_home) && env.xdg_data_home[0] == '/')
    return ZetiHome{without_trailing_slashes(env.xdg_data_home) + "/zeti"};
  if (is_set(env.home)) return ZetiHome{without_trailing_slashes(env.home) + "/.local/share/zeti"};
  return std::nullopt;
}

std::string home_option(int argc, char** argv, bool* missing_value) {
  if (missing_value) *missing_value = false;
  std::string dir;
  // A later option replaces an earlier one, but a final "--home" without a value returns empty
  // even after a valid one.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--home")) {
      if (i + 1 >= argc) {
        if (missing_value) *missing_value = true;
        return {};
      }
      dir = argv[++i];
    } else if (!std::strncmp(argv[i], "--home=", 7)) {
      dir = argv[i] + 7;
    }
  }
  return dir;
}

bool home_ensure(const ZetiHome& home) {
  return make_directories(home.dir);
}

}  // namespace zeti
