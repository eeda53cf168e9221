/*
 * Ties the MODEM section of the settings file to the fields of ModemSettings, and fills those
 * fields for the two emulated modems.
 */
#include "session/modem_settings.h"

#include "session/account_settings.h"

namespace zeti {

// The entries point into the given settings, which must stay in place while the table is used. The
// lengths are one less than the arrays, leaving room for the final NUL. The entry with a null name
// closes the table.
std::array<SettingDescriptor, 10> modem_settings_table(ModemSettings& s) {
  return {{
      {"MODEM", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"DBFFILENAME", 's', 127, 0, 0, 0, s.dbffilename, nullptr},
      {"NAME", 's', 40, 0, 0, 0, s.name, nullptr},
      {"INIT1", 'r', 40, 0, 0, 0, s.init1, nullptr},
      {"INIT2", 'r', 40, 0, 0, 0, s.init2, nullptr},
      {"DIALPREFIX", 'r', 40, 0, 0, 0, s.dialprefix, nullptr},
      {"DIALSUFFIX", 'r', 40, 0, 0, 0, s.dialsuffix, nullptr},
      {"HANGUP", 'r', 40, 0, 0, 0, s.hangup, nullptr},
      {"HANGUPDTR", 'b', 1, 0, 0, 0x01, &s.hangupdtr, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

// Both emulated modems take the same dialogue; only the name differs.
static void emulated_modem_preset(ModemSettings& s, const char* name) {
  // Everything but the list file's name is overwritten, so no string of an earlier modem remains.
  // With an empty hang-up string, the DTR flag is what is left for hanging up.
  set_text_setting(s.name, name);
  set_text_setting(s.init1, "\"ATZ\",CR");
  set_text_setting(s.init2, "");
  set_text_setting(s.dialprefix, "\"ATD\"");
  set_text_setting(s.dialsuffix, "CR");
  set_text_setting(s.hangup, "");
  s.hangupdtr = 1;
}

void modem_isdn_preset(ModemSettings& s) {
  emulated_modem_preset(s, "ISDN-CAPI");
}
void modem_tcp_preset(ModemSettings& s) {
  emulated_modem_preset(s, "TCP/IP");
}

}  // namespace zeti
