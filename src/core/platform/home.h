// The Zeti home: the directory that holds the program's own files (the settings
// file, fonts, macros, downloads). Taken from --home DIR, else $ZETI_HOME, else
// $XDG_DATA_HOME/zeti, else ~/.local/share/zeti; created on first use.
#pragma once

#include <optional>
#include <string>

namespace zeti {

struct ZetiHome {
  std::string dir;  // absolute or as given, without a trailing "/"
};

// The environment values the home is resolved from; a null or empty value is unset.
struct HomeEnvironment {
  const char* zeti_home = nullptr;
  const char* xdg_data_home = nullptr;
  const char* home = nullptr;
};

HomeEnvironment home_environment();  // the process's environment

// The home for an explicit directory (from --home; empty if none) and the
// environment. Nothing when no source names a directory.
std::optional<ZetiHome> home_resolve(const std::string& explicit_dir, const HomeEnvironment& env);

// The value of "--home DIR" or "--home=DIR" in a command line; empty if absent.
// `missing_value` is set when "--home" is the last argument.
std::string home_option(int argc, char** argv, bool* missing_value = nullptr);

// Creates the directory and its missing parents (mode 0700). True when it exists
// afterwards.
bool home_ensure(const ZetiHome& home);

}  // namespace zeti
