// The one list of the program's settings sections: every module with settings
// registers its table here, and both the program and `zeti-tool ini` call it, so a
// new section shows up in both at once. The records hold the settings' variables and
// must outlive the registry; a null record leaves its sections out.
#pragma once

#include "config/settings_registry.h"

namespace zeti {

struct Session;

struct SettingsRecords {
  Session* session = nullptr;  // MODEM, MAKRO, ACCOUNT
};

void register_all_sections(SettingsRegistry& registry, const SettingsRecords& records);

}  // namespace zeti
