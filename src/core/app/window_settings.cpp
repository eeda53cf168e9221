/*
 * Describes the WINDOW section for the settings registry; the table points into the caller's
 * record, which must outlive the table's use.
 */
#include "app/window_settings.h"

namespace zeti {

std::array<SettingDescriptor, 2> window_settings_table(WindowSettings& s) {
  return {{
      {"WINDOW", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"RECT", kSettingRectangle, 8, 0, 0, 0, s.rect, nullptr},
  }};
}

void window_settings_register(SettingsRegistry& registry, WindowSettings& s) {
  settings_register(registry, window_settings_table(s));
}

}  // namespace zeti
