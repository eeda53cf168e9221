// Sections FIF and TSW of the settings: where received files go, and whether the
// program presses CONT, REST and SKIP of a FIF transfer itself.
//
//   [FIF]
//   PATH=".\\TSW\\"    resolved with program_path, created at start when missing
//   AUTO=TRUE
//   [TSW]
//   PATH=".\\TSW\\"
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"

namespace zeti {

struct FifSettings {
  char path[128] = ".\\TSW\\";
  uint8_t automatic = 1;  // AUTO, bit 0
};

struct TswSettings {
  char path[128] = ".\\TSW\\";
};

std::array<SettingDescriptor, 4> fif_settings_table(FifSettings& s);
std::array<SettingDescriptor, 3> tsw_settings_table(TswSettings& s);

}  // namespace zeti
