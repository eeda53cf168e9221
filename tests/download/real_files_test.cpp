// Resource files made by other tools, with named types and names among the numeric
// entries, listed as their expected listings say.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "download/dialog_template.h"
#include "download/resource_file.h"
#include "download/resource_listing.h"

namespace {

std::string read_text(const std::string& path) {
  // A file that cannot be opened yields an empty string, so a missing expected listing shows up as
  // a mismatch in the comparison.
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The expected listings do not show menu contents.
std::string without_menu_lines(const std::string& listing) {
  std::istringstream in(listing);
  std::string line, out;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(' ');
    std::string word = line.substr(start == std::string::npos ? 0 : start);
    // The MENU header counts only at an indentation of exactly six spaces, while popups and items
    // match at any depth because word has lost its leading spaces. For a blank line word falls
    // back to the whole line, and the line is kept.
    if (line.rfind("      MENU", 0) == 0 || word.rfind("POPUP ", 0) == 0 ||
        word.rfind("MENUITEM ", 0) == 0 || word == "SEPARATOR")
      continue;
    out += line + "\n";
  }
  return out;
}

TEST(RealResourceFiles, MatchTheirExpectedListings) {
  for (const char* name : {"mpl_genapp", "mpl_creatdlg"}) {
    std::string base = std::string(ZETI_SOURCE_DIR) + "/tests/data/res/" + name;
    zeti::ResourceFile file;
    ASSERT_TRUE(zeti::res_load_file(file, base + ".res")) << name;
    std::string expected = read_text(base + ".expected.txt");
    // without_menu_lines ends each kept line with a newline, so the expected text needs one at its
    // end too.
    if (!expected.empty() && expected.back() != '\n') expected += '\n';
    EXPECT_EQ(without_menu_lines(zeti::res_listing(file, std::string(name) + ".res")), expected);
  }
}

TEST(RealResourceFiles, NamedEntriesAreNotFoundByNumber) {
  zeti::ResourceFile file;
  ASSERT_TRUE(zeti::res_load_file(file, ZETI_SOURCE_DIR "/tests/data/res/mpl_creatdlg.res"));
  zeti::ResourceEntry e;
  EXPECT_FALSE(zeti::find_resource(file, zeti::kResMenu, 0, e));  // the menu is named "HELLO"
  // Number 0 takes the first numbered entry of a type, here dialog 5; the menu request above fails
  // because the menu has a name and no number.
  ASSERT_TRUE(zeti::find_resource(file, zeti::kResDialog, 0, e));
  EXPECT_EQ(e.number, 5);
  zeti::DialogTemplate t;
  ASSERT_TRUE(zeti::dialog_template_parse(zeti::res_data(file, e), t));
  EXPECT_EQ(t.caption, "Modeless Dialog Box");
}

}  // namespace
