// Sections MODEM, MAKRO and ACCOUNT as the program writes them, the ISDN preset, and
// the macro directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/settings_registry.h"
#include "session/account_settings.h"
#include "session/macro_files.h"
#include "session/modem_settings.h"
#include "session/session.h"
#include "support/temp_dir.h"

namespace zeti_test {
namespace {

// The session's own sections, as the program registers them.
void register_session_sections(zeti::SettingsRegistry& registry, zeti::Session& s) {
  // Each table is bound to the fields of the session passed in, so reading fills `s` and writing
  // takes from it. The order of these calls is the order of the sections in the written text.
  zeti::settings_register(registry, zeti::modem_settings_table(s.modem));
  zeti::settings_register(registry, zeti::macro_settings_table(s.makro));
  zeti::settings_register(registry, zeti::account_settings_table(s.account));
}

TEST(SessionSettings, DefaultsAreWrittenInKeyOrder) {
  zeti::Session s;
  zeti::SettingsRegistry registry;
  register_session_sections(registry, s);
  // Nothing has been read yet, so these are the defaults. An empty NAME is written as a pair of
  // quotes, an empty INIT1 as nothing at all, because the command fields carry their own quotes.
  EXPECT_EQ(zeti::settings_write(registry),
            "[MODEM]\r\nDBFFILENAME=\".\\\\MODEMS.DBF\"\r\nNAME=\"\"\r\nINIT1=\r\nINIT2=\r\n"
            "DIALPREFIX=\r\nDIALSUFFIX=\r\nHANGUP=\r\nHANGUPDTR=TRUE\r\n\r\n"
            "[MAKRO]\r\nPATH=\".\\\\MAKRO\\\\\"\r\n\r\n"
            "[ACCOUNT]\r\nDXJNUMBER=\"01910\"\r\nAUTOLOGIN=FALSE\r\nSOFTWAREID=\"\"\r\n"
            "FREIZUEGIG=FALSE\r\nTELEPHONE=\"\"\r\nSUFFIX=\"0001\"\r\nPASSWORD=\"\"\r\n"
            "SYS708=TRUE\r\nMBXNUMBER=\"\"\r\nMBXPASSWORD=\"\"\r\n\r\n");
}

TEST(SessionSettings, ReadBackAndTheAfterConnectMacroIsNotStored) {
  zeti::Session s;
  zeti::SettingsRegistry registry;
  register_session_sections(registry, s);
  std::string out = zeti::settings_rewrite(
      registry,
      "[MODEM]\r\nINIT1=\"atz\",cr\r\nHANGUPDTR=false\r\n[ACCOUNT]\r\nSUFFIX=\"00012\"\r\n");
  // Only the part outside the quotes is put in capitals: cr becomes CR, while atz keeps its case.
  EXPECT_STREQ(s.modem.init1, "\"atz\",CR");
  EXPECT_EQ(s.modem.hangupdtr, 0);
  // The five characters 00012 are cut to the first four.
  EXPECT_STREQ(s.account.suffix, "0001");
  zeti::set_text_setting(s.account.after_connect, "MBX");
  // The closing quote belongs to the search, since the keys MBXNUMBER and MBXPASSWORD contain MBX
  // too.
  EXPECT_EQ(zeti::settings_write(registry).find("MBX\""), std::string::npos);
}

TEST(SessionSettings, IsdnPreset) {
  zeti::ModemSettings m;
  // Start from values the preset must replace; with the defaults, the checks for empty fields and
  // for hangupdtr 1 would pass even if it left them alone.
  zeti::set_text_setting(m.init2, "\"ATB0\",CR");
  zeti::set_text_setting(m.hangup, "\"ATH\",CR");
  m.hangupdtr = 0;
  zeti::modem_isdn_preset(m);
  EXPECT_STREQ(m.name, "ISDN-CAPI");
  EXPECT_STREQ(m.init1, "\"ATZ\",CR");
  EXPECT_STREQ(m.init2, "");
  EXPECT_STREQ(m.dialprefix, "\"ATD\"");
  EXPECT_STREQ(m.dialsuffix, "CR");
  EXPECT_STREQ(m.hangup, "");
  EXPECT_EQ(m.hangupdtr, 1);
}

TEST(SessionSettings, MacroDirectoryIsCreatedForTheUserOnly) {
  TempDir dir;
  zeti::Session s;
  s.home = dir.path();
  // Two levels, neither present in the new home, so the parent has to be created as well.
  zeti::set_text_setting(s.makro.path, ".\\A\\B\\");
  ASSERT_TRUE(zeti::macro_directory_create(s));
  struct stat st;
  ASSERT_EQ(::stat((dir.path() + "/A/B").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(zeti::macro_file_path(s, "X.MAK"), dir.path() + "/A/B/X.MAK");
  // A name with its own path starts from the home, not from the macro directory.
  EXPECT_EQ(zeti::macro_file_path(s, ".\\C\\Y.MAK"), dir.path() + "/C/Y.MAK");
}

}  // namespace
}  // namespace zeti_test
