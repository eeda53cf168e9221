// Start options for the whole core in a test: the given home with this build's
// resource file and fonts. Only for suites compiled with ZETI_BUILD_DIR.
#pragma once

#include <string>

#include "app/zeti.h"

namespace zeti_test {

inline zeti::StartOptions build_start_options(const std::string& home) {
  zeti::StartOptions o;
  o.home = home;
  o.resource_file = ZETI_BUILD_DIR "/ZETI.RES";
  o.font_dir = ZETI_BUILD_DIR "/fonts";
  return o;
}

}  // namespace zeti_test
