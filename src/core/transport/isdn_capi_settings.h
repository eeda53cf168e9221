// Section ISDNCAPI: how the ISDN driver registers with the CAPI and places its calls.
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"

namespace zeti {

// Bits of the info mask: what the CAPI is to report during a call.
enum CapiInfoMaskBit : uint8_t {
  kCapiMaskCharging = 0x01,
  kCapiMaskDate = 0x02,
  kCapiMaskDisplay = 0x04,
  kCapiMaskUserToUser = 0x08,
  kCapiMaskCause = 0x10,
  kCapiMaskState = 0x20,
};

struct IsdnCapiSettings {
  uint8_t controller = 0;       // CONTROLLER
  uint8_t b2protocol = 5;       // B2PROTOCOL: 5 X.75 for videotex
  uint8_t b3protocol = 1;       // B3PROTOCOL: 1 T.70
  uint16_t messages = 32;       // MESSAGES: the message queue, also the send slots
  uint16_t b3connections = 1;   // B3CONNECTIONS
  uint16_t b3datablocks = 16;   // B3DATABLOCKS: unconfirmed data blocks
  uint16_t b3datalength = 130;  // B3DATALENGTH: the longest data block
  uint8_t b_channel = 0x83;     // B_CHANNEL
  uint8_t info_mask = 0;        // INFO_*: CapiInfoMaskBit
  uint8_t service = 5;          // SERVICE: 5 videotex
  uint8_t serviceadd = 0;       // SERVICEADD
  uint8_t source_eaz = '1';     // SOURCEEAZ: the digit as its character
};

std::array<SettingDescriptor, 18> isdn_capi_settings_table(IsdnCapiSettings& s);

}  // namespace zeti
