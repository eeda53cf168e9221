// Sections FIF and TSW of the settings: where received files go, and whether the
// program presses CONT, REST and SKIP of a FIF transfer itself.
//
//   [FIF]
//   PATH=".\\TSW\\"    resolved with program_path, created at start when missing
//   AUTO=TRUE
//   [TSW]
//   PATH=".\\TSW\\"
//   [ZRIP]
//   PATHNAME=".\\ZRIP\\"   the providers' resource root, created at start
//   ENABLED=TRUE         US 0x21 commands recognised
//   RUNNER=""            our own key: the program that runs a provider's Windows
//                        programs (for example "wine"); empty: they are refused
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

struct ZripSettings {
  char pathname[128] = ".\\ZRIP\\";
  uint8_t enabled = 1;  // ENABLED, bit 0
  char runner[128] = "";
};

std::array<SettingDescriptor, 4> fif_settings_table(FifSettings& s);
std::array<SettingDescriptor, 3> tsw_settings_table(TswSettings& s);
std::array<SettingDescriptor, 5> zrip_settings_table(ZripSettings& s);

}  // namespace zeti
