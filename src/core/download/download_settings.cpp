/*
 * Builds the tables that tie settings keys to fields of the caller's struct. The rows hold
 * pointers into that struct, so it must outlive the table.
 */
#include "download/download_settings.h"

namespace zeti {

// Text rows give 127, one less than the 128-byte arrays they point to; a row with a null name
// closes the table.
std::array<SettingDescriptor, 4> fif_settings_table(FifSettings& s) {
  return {{
      {"FIF", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"PATH", 's', 127, 0, 0, 0, s.path, nullptr},
      {"AUTO", 'b', 1, 0, 0, 0x01, &s.automatic, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

std::array<SettingDescriptor, 3> tsw_settings_table(TswSettings& s) {
  return {{
      {"TSW", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"PATH", 's', 127, 0, 0, 0, s.path, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

std::array<SettingDescriptor, 5> zrip_settings_table(ZripSettings& s) {
  return {{
      {"ZRIP", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"PATHNAME", 's', 127, 0, 0, 0, s.pathname, nullptr},
      {"ENABLED", 'b', 1, 0, 0, 0x01, &s.enabled, nullptr},
      {"RUNNER", 's', 127, 0, 0, 0, s.runner, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

}  // namespace zeti
