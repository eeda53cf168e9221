// Section FIF of the settings: where received files go and whether the program
// presses CONT, REST and SKIP itself.
//
//   [FIF]
//   PATH=".\TSW\"      resolved with program_path, created at start when missing
//   AUTO=TRUE
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"

namespace zeti {

struct FifSettings {
  char path[128] = ".\\TSW\\";
  uint8_t automatic = 1;  // AUTO, bit 0
};

std::array<SettingDescriptor, 4> fif_settings_table(FifSettings& s);

}  // namespace zeti
