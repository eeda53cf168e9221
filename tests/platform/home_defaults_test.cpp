// A new home gets the installed fonts and the demo; files it has stay as they are.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/home_defaults.h"
#include "support/temp_dir.h"

namespace {

// The home already has an empty FONTS directory and a ZETI0001.LOG of its own, so one call has to
// fill the one and leave the other untouched.
TEST(HomeDefaults, FontsAndDemoAreCopiedWhereMissing) {
  zeti_test::TempDir data, home;
  ASSERT_EQ(mkdir(data.file("fonts").c_str(), 0700), 0);
  ASSERT_TRUE(zeti_test::write_file(data.file("fonts/CPT12X10.FNT"), "font"));
  // A copy of this file would read "not a font" in the home, so the empty result expected below
  // shows that the font directory is filtered and not copied whole.
  ASSERT_TRUE(zeti_test::write_file(data.file("fonts/README"), "not a font"));
  ASSERT_TRUE(zeti_test::write_file(data.file("demo.log"), "demo"));
  ASSERT_EQ(mkdir(home.file("FONTS").c_str(), 0700), 0);
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI0001.LOG"), "the user's own"));

  EXPECT_TRUE(zeti::home_install_defaults(home.path(), data.file("fonts"), data.file("demo.log")));
  EXPECT_EQ(zeti_test::read_file(home.file("FONTS/CPT12X10.FNT")), "font");
  EXPECT_EQ(zeti_test::read_file(home.file("FONTS/README")), "");
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0001.LOG")), "the user's own");

  // This second call meets a home that already holds the font and gets a demo path that does not
  // exist; both count as success.
  EXPECT_TRUE(zeti::home_install_defaults(home.path(), data.file("fonts"), data.file("missing")))
      << "nothing to copy is no failure";
}

TEST(HomeDefaults, TheProgramsFilesAreCopiedUnderTheirNamesWhereMissing) {
  zeti_test::TempDir data, home;
  ASSERT_TRUE(zeti_test::write_file(data.file("ZETI.DOC"), "guide"));
  ASSERT_TRUE(zeti_test::write_file(data.file("MODEMS.DBF"), "modems"));
  ASSERT_TRUE(zeti_test::write_file(home.file("MODEMS.DBF"), "the user's list"));
  // The list covers three cases: a file the home lacks, one it already has, and one whose source
  // does not exist. Each target takes the last part of its source path.
  EXPECT_TRUE(zeti::home_install_defaults(
      home.path(), "", "",
      {data.file("ZETI.DOC"), data.file("MODEMS.DBF"), data.file("NOT.INSTALLED")}));
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI.DOC")), "guide");
  EXPECT_EQ(zeti_test::read_file(home.file("MODEMS.DBF")), "the user's list");
  // Existence is checked here, not content, so that an empty file left under the name would fail
  // too.
  EXPECT_FALSE(std::filesystem::exists(home.file("NOT.INSTALLED")));
}

}  // namespace
