// The one list of the program's settings sections: every module with settings
// registers its table here, and both the program and `zeti-tool ini` call it, so a
// new section shows up in both at once.
#pragma once

#include "config/settings_registry.h"

namespace zeti {

void register_all_sections(SettingsRegistry& registry);

}  // namespace zeti
