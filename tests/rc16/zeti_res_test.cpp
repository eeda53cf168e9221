// The program's own ZETI.RES as the build compiles it from resources/zeti.rc.
#include <gtest/gtest.h>

#include <map>

#include "download/dialog_template.h"
#include "download/menu_template.h"
#include "download/resource_file.h"
#include "support/test_dialog_host.h"

namespace {

// Flattens the menu tree into id and text, parents before their children. Entries with id 0, such
// as separators, are skipped but still descended into. If an id occurs twice the later text
// replaces the earlier one, so the map cannot show duplicates.
void collect(const std::vector<zeti::MenuItem>& items, std::map<int, std::string>& out) {
  for (const zeti::MenuItem& item : items) {
    if (item.id) out[item.id] = item.text;
    collect(item.children, out);
  }
}

// Pins the complete list of commands in menu 201, so adding, removing or renaming an entry in the
// resource script needs the same change in the table here. Where a letter from a to f follows a
// hex escape, the literal is split, or C++ would take the letter into the escape.
TEST(ZetiRes, MenuHoldsEveryCommandOfTheMainWindow) {
  zeti::ResourceFile file;
  ASSERT_TRUE(zeti_test::load_program_resources(file));
  zeti::ResourceEntry e;
  ASSERT_TRUE(zeti::find_resource(file, zeti::kResMenu, 201, e));
  zeti::MenuTemplate menu;
  ASSERT_TRUE(zeti::menu_template_parse(zeti::res_data(file, e), menu));
  std::map<int, std::string> items;
  collect(menu.items, items);
  // Texts in cp1252, as the shell's command table names them.
  const std::map<int, std::string> want = {
      {20001,
       "\xdc"
       "ber &Zeti"},
      {20002, "Zugangsdaten"},
      {20003,
       "&Adre\xdf"
       "datenbank"},
      {20004, "Attribute\tF7"},
      {20007, "&Kalender"},
      {20008, "&ISDN CAPI"},
      {20009, "&COM Schnittstelle"},
      {20010, "Aufdec&ken\tF6"},
      {20013, "&Anwahl\tF2"},
      {20014, "&DCT\tF8"},
      {20015, "&Ziffernblock\tAlt+Z"},
      {20016, "Ab&wahl\tShift+F2"},
      {20017, "&40 Zeichen\tAlt+4"},
      {20018, "&80 Zeichen\tAlt+8"},
      {20019, "&Fossil Treiber"},
      {20020, "&INI    *\tF9"},
      {20021, "Kurzwahl &bearbeiten"},
      {20022, "Kurzwahl a&usf\xfchren\tAlt+K"},
      {20023, "Seite &registrieren\tAlt+R"},
      {20024, "&Layout \xe4ndern"},
      {20025, "Text (&Windows)\tShift+Alt+F5"},
      {20027, "&CEPT Datei\tShift+F3"},
      {20030, "&Sitzungsprotokoll\tShift+F4"},
      {20032, "&Text (MS-DOS)\tShift+F5"},
      {20033, "&Login"},
      {20044, "&Terminal CEPT-1\tAlt+T"},
      {20045, "&Modemparameter"},
      {20046, "&Optimierung\tAlt+O"},
      {20047, "&Pfadnamen"},
      {20048, "Text (&Windows)\tAlt+F5"},
      {20049, "&CEPT Datei\tF3"},
      {20051, "&Sitzungsprotokoll\tF4"},
      {20053, "&Text (MS-DOS)\tF5"},
      {20054, "&Schnappschu\xdf"},
      {20055, "&Statuszeile\tAlt+S"},
      {20056, "T&ER  #\tF10"},
      {20057, "&Werkzeuge\tAlt+W"},
      {20058, "&Tastenbelegung"},
      {20059, "&1:1 Darstellung\tAlt+1"},
      {20076, "&Ende\tAlt+X"},
      {20077, "&Tarifmanager"},
      {20078, "&ZRIP\tF12"},
      {20081, "&Makro"},
      {20082, "&wiedergeben"},
      {20083, "&aufzeichnen"},
      {20085, "Hilfe"},
      {20086, "TCP/IP &Verbindung"},
      {20091, "&Kopieren\tCtrl+Shift+C"},
  };
  // Comparing whole maps works in both directions: a missing command fails, and so does an extra
  // one. Position and nesting in the menu are not compared.
  EXPECT_EQ(items, want);
}

// Spot check of two dialogs by caption and item. Unlike the menu test it looks up only the items
// listed, so further items in a dialog do not fail it.
TEST(ZetiRes, DialogsCarryTheirItems) {
  zeti::ResourceFile file;
  ASSERT_TRUE(zeti_test::load_program_resources(file));
  struct {
    uint16_t dialog;
    const char* caption;
    std::vector<std::pair<int, const char*>> items;
  } cases[] = {
      {101,
       "\xdc"
       "ber Zeti",
       {{1, "Ok!"}, {2, "Abbruch"}}},
      {134,
       "ZRIP Resourcen",
       {{1, "Ok!"},
        {2, "Abbruch"},
        {13401, "Eintrag &l\xf6schen"},
        {13402, "ZRIP Erkennung ist aktiviert"},
        {13403, ""}}},
  };
  // Each resource is looked up and parsed anew per case; the asserts print the dialog number, as a
  // failed one ends the whole test and skips the remaining cases.
  for (const auto& c : cases) {
    zeti::ResourceEntry e;
    ASSERT_TRUE(zeti::find_resource(file, zeti::kResDialog, c.dialog, e)) << c.dialog;
    zeti::DialogTemplate t;
    ASSERT_TRUE(zeti::dialog_template_parse(zeti::res_data(file, e), t));
    EXPECT_EQ(t.caption, c.caption);
    for (auto [id, text] : c.items) {
      const zeti::DialogItem* item = zeti::dialog_find_item(t, id);
      // The item must exist before its text is read. For 13403 the expected text is empty, so that
      // row mainly proves the item is there.
      ASSERT_NE(item, nullptr) << c.dialog << "/" << id;
      EXPECT_EQ(item->text, text);
    }
  }
}

}  // namespace
