// Section WINDOW: the main window's rectangle on the screen (left, top, right, bottom),
// kept up to date whenever the window moves or is resized, and restored at start.
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"
#include "config/settings_registry.h"

namespace zeti {

struct WindowSettings {
  int16_t rect[4] = {40, 32, 572, 362};  // RECT: left, top, right, bottom
};

std::array<SettingDescriptor, 2> window_settings_table(WindowSettings& s);
void window_settings_register(SettingsRegistry& registry, WindowSettings& s);

}  // namespace zeti
