// The access data (section ACCOUNT): where the line leads and with which identifiers
// the program logs in. The connection identifier and both passwords are kept only in
// the scrambled-text form, in memory as in the settings file.
//
// PASSWORD holds, scrambled, a 4-byte protection marker followed by the password:
// kProtectionOn when dialling needs the password typed first, kProtectionOff when not.
// A stored value that begins with neither was changed outside the program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/setting_table.h"

namespace zeti {

constexpr std::string_view kProtectionOn = "ZKW1";
constexpr std::string_view kProtectionOff = "ZKW0";
constexpr size_t kProtectionMarkerSize = 4;

// The longest plain values whose scrambled form fits the settings (two characters
// per plain byte).
constexpr size_t kSoftwareIdPlainMax = 16;
constexpr size_t kPasswordPlainMax = 8;  // after the marker
constexpr size_t kMailboxPasswordPlainMax = 10;
constexpr size_t kAfterConnectMacroMax = 7;

struct AccountSettings {
  char dxjnumber[25] = "01910";  // DXJNUMBER: the service's dial-in number
  uint8_t autologin = 0;         // AUTOLOGIN
  char softwareid[33] = "";      // SOFTWAREID: connection identifier, scrambled
  uint8_t freizuegig = 0;        // FREIZUEGIG: the subscriber number is sent at login
  char telephone[25] = "";       // TELEPHONE: subscriber number
  char suffix[5] = "0001";       // SUFFIX: co-user number
  char password[25] = "";        // PASSWORD: marker and password, scrambled
  uint8_t sys708 = 1;            // SYS708: switch the advance warning off after login
  char mbxnumber[25] = "";       // MBXNUMBER: the other host's number
  char mbxpassword[21] = "";     // MBXPASSWORD: scrambled
  // Not stored: the macro the connect script calls after the other host answers.
  char after_connect[kAfterConnectMacroMax + 1] = "";
};

std::array<SettingDescriptor, 12> account_settings_table(AccountSettings& s);

// Copies `text` into a text setting, cut to its capacity.
template <size_t N>
void set_text_setting(char (&dst)[N], std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < n; ++i) dst[i] = text[i];
  for (size_t i = n; i < N; ++i) dst[i] = 0;
}

// The plain password without its marker (what the login and the check use).
std::string account_plain_password(const AccountSettings& s);

// Stores marker + password (cut to kPasswordPlainMax) scrambled into PASSWORD.
void account_store_password(AccountSettings& s, bool protection, std::string_view password);

// Overwrites a string holding a plain secret before it is dropped.
void wipe_secret(std::string& text);

}  // namespace zeti
