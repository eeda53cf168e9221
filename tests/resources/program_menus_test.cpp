// The menus of ZETI.RES: within one menu (the bar or any popup) no two items share a
// mnemonic, so Alt with a letter, or a letter in an open menu, reaches one item.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "download/menu_template.h"
#include "download/resource_file.h"
#include "support/test_dialog_host.h"
#include "ui/key_mapping.h"

namespace {

// The character after a single '&' ("&&" is a literal '&'), 0 when there is none.
char mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::tolower(uint8_t(text[i + 1])));
    ++i;
  }
  return 0;
}

void expect_unique_mnemonics(const std::vector<zeti::MenuItem>& items, const std::string& where) {
  std::map<char, std::string> seen;
  for (const zeti::MenuItem& item : items) {
    if (const char m = mnemonic(item.text)) {
      auto [it, fresh] = seen.emplace(m, item.text);
      EXPECT_TRUE(fresh) << where << ": \"" << it->second << "\" and \"" << item.text << "\"";
    }
    if (item.flags & zeti::kMenuPopup)
      expect_unique_mnemonics(item.children, where + " > " + item.text);
  }
}

TEST(ProgramMenus, NoTwoItemsOfAMenuShareAMnemonic) {
  zeti::ResourceFile file;
  ASSERT_TRUE(zeti_test::load_program_resources(file));
  int menus = 0;
  for (const zeti::ResourceEntry& e : zeti::res_entries(file)) {
    if (e.named_type || e.type != zeti::kResMenu) continue;
    zeti::MenuTemplate menu;
    ASSERT_TRUE(zeti::menu_template_parse(zeti::res_data(file, e), menu)) << e.number;
    expect_unique_mnemonics(menu.items, "menu " + std::to_string(e.number));
    ++menus;
  }
  EXPECT_GE(menus, 2);  // the main window's and the picture viewer's
}

// Alt with the mnemonic of a menu of the bar opens that menu, unless the key mapping
// gives the combination a command of its own (Alt+X ends the program): no menu of
// the bar may have such a mnemonic, or the keyboard could not reach it.
TEST(ProgramMenus, TheBarsMnemonicsAreNotTakenByAltCommands) {
  zeti::ResourceFile file;
  ASSERT_TRUE(zeti_test::load_program_resources(file));
  zeti::ResourceEntry e;
  zeti::MenuTemplate menu;
  ASSERT_TRUE(zeti::find_resource(file, zeti::kResMenu, 201, e));
  ASSERT_TRUE(zeti::menu_template_parse(zeti::res_data(file, e), menu));
  zeti::KeyMapping keys;
  ASSERT_TRUE(zeti::key_tables_init(keys));
  for (const zeti::MenuItem& top : menu.items) {
    const char m = mnemonic(top.text);
    ASSERT_TRUE(std::isalnum(uint8_t(m))) << top.text;
    for (int mode : {zeti::kTerminalCept, zeti::kTerminalAnsi}) {
      const zeti::KeyRecord& r =
          zeti::key_record(*zeti::key_table_for_mode(keys, mode), std::toupper(uint8_t(m)));
      EXPECT_NE(r.actions[8].kind, zeti::kKeyCommand) << top.text << " in mode " << mode;
    }
  }
}

}  // namespace
