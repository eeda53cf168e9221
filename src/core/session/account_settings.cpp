/*
 * Maps the ACCOUNT keys onto an AccountSettings object and converts its password between plain and
 * scrambled form. Storing puts the protection marker in front, reading cuts it off again, and both
 * wipe their joined plain text afterwards.
 */
#include "session/account_settings.h"

#include "config/scramble.h"

namespace zeti {

// The table points into `s`, which must outlive it. Text lengths are one below the arrays, as 24
// for char[25], leaving room for the terminator.
std::array<SettingDescriptor, 12> account_settings_table(AccountSettings& s) {
  return {{
      {"ACCOUNT", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"DXJNUMBER", 's', 24, 0, 0, 0, s.dxjnumber, nullptr},
      {"AUTOLOGIN", 'b', 1, 0, 0, 0x01, &s.autologin, nullptr},
      {"SOFTWAREID", 's', 32, 0, 0, 0, s.softwareid, nullptr},
      {"FREIZUEGIG", 'b', 1, 0, 0, 0x01, &s.freizuegig, nullptr},
      {"TELEPHONE", 's', 24, 0, 0, 0, s.telephone, nullptr},
      {"SUFFIX", 's', 4, 0, 0, 0, s.suffix, nullptr},
      {"PASSWORD", 's', 24, 0, 0, 0, s.password, nullptr},
      {"SYS708", 'b', 1, 0, 0, 0x01, &s.sys708, nullptr},
      {"MBXNUMBER", 's', 24, 0, 0, 0, s.mbxnumber, nullptr},
      {"MBXPASSWORD", 's', 20, 0, 0, 0, s.mbxpassword, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

std::string account_plain_password(const AccountSettings& s) {
  std::string plain = unscramble_text(s.password);
  // "ZKW1abc" gives "abc"; a text of four characters or fewer gives an empty password.
  std::string password =
      plain.size() > kProtectionMarkerSize ? plain.substr(kProtectionMarkerSize) : std::string();
  wipe_secret(plain);
  return password;
}

void account_store_password(AccountSettings& s, bool protection, std::string_view password) {
  std::string plain(protection ? kProtectionOn : kProtectionOff);
  // Marker and password reach at most 4 + 8 = 12 bytes, scrambled 24 characters, which just fills
  // PASSWORD.
  plain += password.substr(0, kPasswordPlainMax);
  std::string scrambled = scramble_text(plain);
  set_text_setting(s.password, scrambled);
  wipe_secret(plain);
}

void wipe_secret(std::string& text) {
  // Writing through volatile keeps the compiler from dropping stores to a string that is cleared
  // right after.
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace zeti
