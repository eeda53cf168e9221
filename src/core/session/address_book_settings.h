// Section ADRESSEN: the address database, the field its list is sorted by and the
// sort-field text of the last entry.
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"

namespace zeti {

struct AddressBookSettings {
  char dbffilename[128] = ".\\ADRESSEN.DBF";  // DBFFILENAME
  uint8_t indexid = 0;                        // INDEXID: 0 to 15
  char lastmarked[41] = "";                   // LASTMARKED: code page 437, at most 39 used
};

std::array<SettingDescriptor, 5> address_book_settings_table(AddressBookSettings& s);

}  // namespace zeti
