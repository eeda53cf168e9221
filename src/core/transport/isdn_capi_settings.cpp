/*
 * Builds the table that ties the ISDNCAPI configuration keys to the fields of a caller's settings
 * record; it copies no values, since its rows hold pointers to those fields.
 */
#include "transport/isdn_capi_settings.h"

namespace zeti {

// The rows point into `s`, so the record must stay alive and in place as long as the table is
// used. The count 18 includes the section row, and must grow with each added key or the
// initializer no longer compiles.
std::array<SettingDescriptor, 18> isdn_capi_settings_table(IsdnCapiSettings& s) {
  // The first number after the kind matches the field's size in bytes, 1 for uint8_t and 2 for
  // uint16_t, so changing a field's type means changing its row. The six INFO_ rows share
  // info_mask, each with its own bit: charging and cause together are 0x01 | 0x10 = 0x11.
  return {{
      {"ISDNCAPI", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"CONTROLLER", kSettingUnsigned, 1, 0, 255, 0xFF, &s.controller, nullptr},
      {"B2PROTOCOL", kSettingUnsigned, 1, 1, 5, 0xFF, &s.b2protocol, nullptr},
      {"B3PROTOCOL", kSettingUnsigned, 1, 1, 4, 0xFF, &s.b3protocol, nullptr},
      {"MESSAGES", kSettingUnsigned, 2, 1, 255, 0xFFFF, &s.messages, nullptr},
      {"B3CONNECTIONS", kSettingUnsigned, 2, 1, 2, 0xFFFF, &s.b3connections, nullptr},
      {"B3DATABLOCKS", kSettingUnsigned, 2, 1, 255, 0x0FFF, &s.b3datablocks, nullptr},
      {"B3DATALENGTH", kSettingUnsigned, 2, 130, 2048, 0x0FFF, &s.b3datalength, nullptr},
      {"B_CHANNEL", kSettingUnsigned, 1, 0, 255, 0xFF, &s.b_channel, nullptr},
      {"INFO_CHARGING", kSettingFlag, 1, 0, 0, kCapiMaskCharging, &s.info_mask, nullptr},
      {"INFO_DATE", kSettingFlag, 1, 0, 0, kCapiMaskDate, &s.info_mask, nullptr},
      {"INFO_DISPLAY", kSettingFlag, 1, 0, 0, kCapiMaskDisplay, &s.info_mask, nullptr},
      {"INFO_USR2USR", kSettingFlag, 1, 0, 0, kCapiMaskUserToUser, &s.info_mask, nullptr},
      {"INFO_CAUSE", kSettingFlag, 1, 0, 0, kCapiMaskCause, &s.info_mask, nullptr},
      {"INFO_STATE", kSettingFlag, 1, 0, 0, kCapiMaskState, &s.info_mask, nullptr},
      {"SERVICE", kSettingUnsigned, 1, 0, 255, 0xFF, &s.service, nullptr},
      {"SERVICEADD", kSettingUnsigned, 1, 0, 255, 0xFF, &s.serviceadd, nullptr},
      {"SOURCEEAZ", kSettingUnsigned, 1, 0, 255, 0xFF, &s.source_eaz, nullptr},
  }};
}

}  // namespace zeti
