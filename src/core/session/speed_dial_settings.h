// Section KURZWAHL: the speed-dial database, its sort field and the last entry.
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"

namespace zeti {

struct SpeedDialSettings {
  char dbffilename[128] = ".\\KURZWAHL.DBF";  // DBFFILENAME
  uint8_t indexid = 0;                        // INDEXID: the field the list is sorted by
  char lastmarked[33] = "";                   // LASTMARKED: the last entry, the typed prefix
};

std::array<SettingDescriptor, 5> speed_dial_settings_table(SpeedDialSettings& s);

}  // namespace zeti
