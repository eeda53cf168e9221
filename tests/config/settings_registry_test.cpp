// The settings fan-out: section order, start and exit, and files that are damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/settings_sections.h"
#include "config/program_path.h"
#include "config/settings_registry.h"
#include "sample_settings.h"
#include "support/temp_dir.h"

namespace {

using zeti::SettingsRegistry;
using zeti_test::SampleSettings;

// Two module records whose tables sit in the WINDOW and DJPG sections.
struct TwoModules {
  // The registered tables point into these two records, so they have to live as long as the
  // registry, and a copy of the struct would still work on the records of the original.
  SampleSettings window;
  SampleSettings picture;
  SettingsRegistry registry;
  TwoModules() {
    // Registered out of order: the file order is the fixed one.
    EXPECT_TRUE(zeti::settings_register(registry, zeti_test::sample_table(picture, "DJPG")));
    EXPECT_TRUE(zeti::settings_register(registry, zeti_test::sample_table(window, "WINDOW")));
  }
};

// Replaces only the name in the sample text: everything from the "]" on is kept, so DJPG gives
// "[DJPG" followed by "]" and the same lines.
std::string sample_written(const char* section) {
  std::string text = zeti_test::kSampleDefaultsWritten;
  return "[" + std::string(section) + text.substr(text.find(']'));
}

// Section names are matched with their case, and an unknown one gives -1. DJPG was registered
// first but is written second, because its index 20 comes after WINDOW's 0.
TEST(SettingsRegistry, SectionsInTheFixedOrder) {
  EXPECT_EQ(zeti::kSettingsSections.size(), 24u);
  EXPECT_EQ(zeti::settings_section_index("WINDOW"), 0);
  EXPECT_EQ(zeti::settings_section_index("DJPG"), 20);
  EXPECT_EQ(zeti::settings_section_index("TCP"), zeti::settings_section_index("LOGFILE") + 1);
  EXPECT_EQ(zeti::settings_section_index("window"), -1);
  TwoModules m;
  EXPECT_EQ(zeti::settings_write(m.registry), sample_written("WINDOW") + sample_written("DJPG"));
}

// A table is turned down if its section is not in the fixed list, if it does not start with a
// header entry, if it is empty, or if its section is already taken.
TEST(SettingsRegistry, RegistrationIsRefused) {
  SampleSettings s;
  SettingsRegistry registry;
  EXPECT_FALSE(zeti::settings_register(registry, zeti_test::sample_table(s, "NOSUCH")));
  auto no_header = zeti_test::sample_table(s);
  // Without the header entry, POSITION comes first and nothing names the section.
  no_header.erase(no_header.begin());
  EXPECT_FALSE(zeti::settings_register(registry, no_header));
  EXPECT_FALSE(zeti::settings_register(registry, zeti::SettingTable{}));
  EXPECT_TRUE(zeti::settings_register(registry, zeti_test::sample_table(s, "MODEM")));
  EXPECT_FALSE(zeti::settings_register(registry, zeti_test::sample_table(s, "MODEM")));
  EXPECT_EQ(zeti::settings_write(SettingsRegistry{}), "");
}

TEST(SettingsRegistry, TheTableIsCopied) {
  SampleSettings s;
  SettingsRegistry registry;
  {
    auto table = zeti_test::sample_table(s, "FIF");
    zeti::settings_register(registry, table);
  }  // the module's descriptor array is gone; its record is not
  // Changed after registration and still written: the registry copies the descriptors but reads
  // the record only when it writes. A record must therefore outlive its registry's last use.
  s.port = 3;
  EXPECT_NE(zeti::settings_write(registry).find("PORT=3\r\n"), std::string::npos);
}

TEST(SettingsRegistry, AModulesOwnReaderAndWriter) {
  SettingsRegistry registry;
  int reads_without_file = 0;
  std::string seen;
  ASSERT_TRUE(zeti::settings_register(
      registry, "LOGFILE",
      [&](zeti::IniFile* file) {
        // The reader is called even when the file cannot be opened, then with a null pointer, so a
        // module's own reader has to check for it before using the file.
        if (!file)
          ++reads_without_file;
        else
          seen = file->data;
      },
      [](zeti::IniOutput& out) { out.text += "[LOGFILE]\r\nX=1\r\n\r\n"; }));
  EXPECT_FALSE(zeti::settings_load(registry, "/nonexistent/ZETI.INI"));
  EXPECT_EQ(reads_without_file, 1);
  // settings_rewrite first hands the text to the readers and then collects what the writers
  // produce. This writer ignores what was read, so its fixed section comes out.
  EXPECT_EQ(zeti::settings_rewrite(registry, "abc"), "[LOGFILE]\r\nX=1\r\n\r\n");
  EXPECT_EQ(seen, "abc");
}

// Section and key names match in any case. The comment, the unknown key and the unregistered
// section are dropped, and settings the text does not mention are written with their defaults,
// WINDOW's whole section included.
TEST(SettingsRegistry, RewriteIsWhatTheToolPrints) {
  TwoModules m;
  std::string out = zeti::settings_rewrite(m.registry,
                                           "; hand-edited\r\n"
                                           "[djpg]\r\n"
                                           "port = 4\r\n"
                                           "Port=3\r\n"
                                           "unknown=1\r\n"
                                           "dir=c:\\tmp\r\n"
                                           "[OTHER]\r\nA=B\r\n");
  std::string expected = sample_written("WINDOW") + sample_written("DJPG");
  // Both sections contain the same lines, so the search starts at [DJPG]; otherwise WINDOW's line
  // would be replaced, which has to keep its default.
  expected.replace(expected.find("PORT=1", expected.find("[DJPG]")), 6, "PORT=3");
  expected.replace(expected.find("DIR=.\\TSW\\", expected.find("[DJPG]")), 10, "DIR=C:\\tMP");
  EXPECT_EQ(out, expected);  // the letter after a backslash keeps its case
  // register_all_sections is what the program and the tool share; the sample
  // sections are none of its own, so only its defaults come out.
  SettingsRegistry all;
  zeti::SectionOwners owners;
  zeti::register_all_sections(all, owners);
  EXPECT_EQ(zeti::settings_rewrite(all, out), zeti::settings_rewrite(all, ""));
}

TEST(SettingsRegistry, ACompleteFileReadWrittenAndReadAgainIsTheSame) {
  TwoModules first;
  first.window.position[0] = -5;
  first.window.flags = zeti_test::kDocked;
  // A byte written as an octal escape with a digit right behind it: the line holds \3741, and
  // reading must stop after three digits to get the two characters back.
  first.window.password[0] = '\xfc';
  first.window.password[1] = '1';
  first.picture.init[0] = 0x23;
  first.picture.driver = 4;
  first.picture.total = -1;
  std::string file1 = zeti::settings_write(first.registry);

  // Starts from the defaults, so each changed value can only have come from file1.
  TwoModules second;
  std::string file2 = zeti::settings_rewrite(second.registry, file1);
  EXPECT_EQ(file2, file1);
  // Comparing the records as well catches a value that is stored wrongly but happens to be written
  // the same.
  zeti_test::expect_same(second.window, first.window);
  zeti_test::expect_same(second.picture, first.picture);
}

TEST(SettingsRegistry, DamagedFilesLeaveDefaultsForWhatCannotBeRead) {
  const SampleSettings defaults;
  std::string garbage = "\x7f\x45LF\x01\x02\x00\xff\xfe[WIN\r\n";
  garbage += std::string("\0\0\0\r\n", 5);
  garbage += "[WINDOW]\r\nHOUR=7\r\n\x01\x02\x03 binary\r\nPORT=3\r\n";
  garbage += std::string(1000, '\xff') + "\r\n";
  garbage +=
      "[DJPG]\r\nBAUD=9600\r\nPOSITION=1,zz\r\nDRIVER=NOPE\r\nHOUR=abc\r\n"
      "INIT='\r\nVISIBLE=YES\r\nPASSWORD=\"\\\r\n";
  TwoModules m;
  zeti::settings_rewrite(m.registry, garbage);
  EXPECT_EQ(m.window.hour, 7);
  EXPECT_EQ(m.window.port, defaults.port);  // after the binary line: not read
  EXPECT_EQ(m.picture.baud, 9600);
  // The first number is stored before the scan fails at zz, so only the other fields keep their
  // defaults.
  EXPECT_EQ(m.picture.position[0], 1);
  EXPECT_EQ(m.picture.position[1], defaults.position[1]);
  EXPECT_EQ(m.picture.driver, defaults.driver);
  // Not every unreadable value keeps its default: a number without digits is read as 0, which is
  // within 0 to 24 and replaces the 5. INIT and VISIBLE below lose their defaults in the same way,
  // to zero bytes and a cleared bit.
  EXPECT_EQ(m.picture.hour, 0);
  EXPECT_EQ(m.picture.init[0], 0);
  EXPECT_EQ(m.picture.flags & zeti_test::kVisible, 0);
  EXPECT_EQ(m.picture.password[0], '\0');

  TwoModules missing;
  // A section that neither module has registered, although its PORT key exists in both tables: a
  // key counts only within its own section.
  zeti::settings_rewrite(missing.registry, "[TOOLBAR]\r\nPORT=2\r\n");
  zeti_test::expect_same(missing.window, defaults);
  zeti_test::expect_same(missing.picture, defaults);
}

TEST(SettingsFile, SaveAndLoadInTheHome) {
  zeti_test::TempDir home;
  std::string path = zeti::program_path(home.path(), zeti::kSettingsFileName);
  EXPECT_EQ(path, home.path() + "/ZETI.INI");

  TwoModules saved;
  // Differs from the default of 1, so the check after loading cannot pass unless the file was
  // really read.
  saved.window.port = 4;
  ASSERT_TRUE(zeti::settings_save(saved.registry, path));
  EXPECT_EQ(zeti_test::read_file(path), zeti::settings_write(saved.registry));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner may read or write the file, which can contain passwords.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  TwoModules loaded;
  EXPECT_TRUE(zeti::settings_load(loaded.registry, path));
  EXPECT_EQ(loaded.window.port, 4);
  // Only the file itself is left in the directory: no sibling from the write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(SettingsFile, ReplacingAnOlderFileMakesItPrivate) {
  zeti_test::TempDir home;
  std::string path = home.file("ZETI.INI");
  ASSERT_TRUE(zeti_test::write_file(path, "[WINDOW]\r\nPORT=2\r\n; old comment\r\n"));
  // Readable by everyone, so the check at the end shows that a save does not carry over the mode
  // of the file it replaces.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  TwoModules m;
  ASSERT_TRUE(zeti::settings_load(m.registry, path));
  ASSERT_TRUE(zeti::settings_save(m.registry, path));
  std::string text = zeti_test::read_file(path);
  EXPECT_EQ(text.find("old comment"), std::string::npos);  // comments do not survive
  EXPECT_NE(text.find("[WINDOW]\r\nPOSITION"), std::string::npos);
  // The 2 comes from the old file, as the default is 1: loading before saving keeps the settings,
  // though not the comments.
  EXPECT_NE(text.find("PORT=2\r\n"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SettingsFile, AFailedSaveLeavesNoFileBehind) {
  zeti_test::TempDir home;
  TwoModules m;
  // The directory "missing" does not exist, and saving does not create it.
  EXPECT_FALSE(zeti::settings_save(m.registry, home.file("missing/ZETI.INI")));
  // The settings file's place is taken by a directory: the rename fails, and
  // neither the directory nor a sibling file is left changed or behind.
  std::string path = home.file("ZETI.INI");
  std::filesystem::create_directory(path);
  // A file inside the directory, to show afterwards that the failed save left its content alone.
  zeti_test::write_file(path + "/keep", "x");
  EXPECT_FALSE(zeti::settings_save(m.registry, path));
  EXPECT_EQ(zeti_test::read_file(path + "/keep"), "x");
  // The one entry is the ZETI.INI directory itself; a temporary file left over from the save would
  // make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
