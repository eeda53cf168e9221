#include "download/download_settings.h"

namespace zeti {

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

}  // namespace zeti
