// The modem's command strings (section MODEM). Each string is a SEND argument list of
// the macro language (quoted texts, names such as CR, 0 for a one-second pause) and
// is put into the connection scripts as it stands.
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"

namespace zeti {

struct ModemSettings {
  char dbffilename[128] = ".\\MODEMS.DBF";  // DBFFILENAME: the list of known modems
  char name[41] = "";                       // NAME
  char init1[41] = "";                      // INIT1
  char init2[41] = "";                      // INIT2
  char dialprefix[41] = "";                 // DIALPREFIX: sent before the number
  char dialsuffix[41] = "";                 // DIALSUFFIX: sent after the number
  char hangup[41] = "";                     // HANGUP
  uint8_t hangupdtr = 1;                    // HANGUPDTR: hang up by dropping DTR
};

std::array<SettingDescriptor, 10> modem_settings_table(ModemSettings& s);

// The strings the ISDN driver's modem emulation understands; set when the ISDN
// settings are confirmed.
void modem_isdn_preset(ModemSettings& s);
// The strings of the TCP/IP driver's modem dialogue; set when its settings are confirmed.
void modem_tcp_preset(ModemSettings& s);

}  // namespace zeti
