// The key mapping dialog on the test host: clicking keys of the keyboard picture.
#include "ui/keymap_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "download/dialog_template.h"
#include "support/test_dialog_host.h"
#include "ui/key_layout.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// Builds a visible child item with the least the procedure needs. The size of 1 by 1 makes it
// plain that larger rectangles seen later come from the procedure.
zeti::DialogItem item(int id, uint8_t cls, uint32_t style, const char* text = "") {
  zeti::DialogItem d;
  d.id = uint16_t(id);
  d.class_code = cls;
  d.style = zeti::kStyleChild | zeti::kStyleVisible | style;
  d.text = text;
  d.cx = 1;
  d.cy = 1;
  return d;
}

// The items the procedure works with; the key buttons start anywhere and empty.
zeti::DialogTemplate keymap_template() {
  zeti::DialogTemplate t;
  t.caption = "Tastaturbelegung";
  // One button for each key of the layout, numbered by its key code, so that the tests can find it
  // through key().
  for (const zeti::KeyPlace& key : zeti::key_layout())
    t.items.push_back(item(zeti::kKeyButtonBase + key.code, zeti::kClassButton, 0x0B));
  t.items.push_back(item(zeti::kNoItemId, zeti::kClassStatic, 0, "Art"));
  t.items.push_back(item(zeti::kKeymapKindField, zeti::kClassStatic, 0));
  t.items.push_back(item(zeti::kNoItemId, zeti::kClassStatic, 0, "C1"));
  t.items.push_back(item(zeti::kKeymapFirstField, zeti::kClassStatic, 0));
  t.items.push_back(item(zeti::kNoItemId, zeti::kClassStatic, 0, "C2"));
  t.items.push_back(item(zeti::kKeymapSecondField, zeti::kClassStatic, 0));
  t.items.push_back(item(zeti::kNoItemId, zeti::kClassStatic, 0, "Bezeichnung, Funktion"));
  t.items.push_back(item(zeti::kKeymapNameField, zeti::kClassStatic, 0));
  // The group style stands on the first radio button and again on Ok!, which keeps CEPT and ANSI
  // together as one group.
  t.items.push_back(
      item(zeti::kKeymapCeptRadio, zeti::kClassButton, 0x09 | zeti::kStyleGroup, "CEPT"));
  t.items.push_back(item(zeti::kKeymapAnsiRadio, zeti::kClassButton, 0x09, "ANSI"));
  t.items.push_back(item(zeti::kIdOk, zeti::kClassButton, 0x01 | zeti::kStyleGroup, "Ok!"));
  t.items.push_back(item(zeti::kIdCancel, zeti::kClassButton, 0x00, "Abbruch"));
  return t;
}

int key(int code) {
  return zeti::kKeyButtonBase + code;
}

// dlg is null until open has run, and text and fields read through it, so a test has to open the
// dialog first.
struct KeymapDialog : ::testing::Test {
  zeti::KeyMapping keys;
  TestDialogHost host;
  TestDialog* dlg = nullptr;

  void SetUp() override { ASSERT_TRUE(zeti::key_tables_init(keys)); }
  // The mode only chooses which table is shown at the start; the radio buttons can change it
  // afterwards.
  void open(int mode = zeti::kTerminalCept) {
    dlg = host.open(keymap_template(), zeti::kKeymapDialog, zeti::keymap_dialog_proc(keys, mode));
  }
  std::string text(int item) const { return dlg->item_text(item); }
  // "Art", "C1", "C2" and "Bezeichnung, Funktion" joined by " / ".
  std::string fields() const {
    // Joins all four fields, so that one comparison also proves the fields empty that a key should
    // not fill. An empty dialog gives just the separators.
    return text(zeti::kKeymapKindField) + " / " + text(zeti::kKeymapFirstField) + " / " +
           text(zeti::kKeymapSecondField) + " / " + text(zeti::kKeymapNameField);
  }
};

TEST_F(KeymapDialog, OpensWithThePlacedKeyboardAndTheModesTable) {
  open();
  EXPECT_EQ(dlg->check_state(zeti::kKeymapCeptRadio), 1);
  EXPECT_EQ(dlg->check_state(zeti::kKeymapAnsiRadio), 0);
  // The number after the bar is the glyph of the key cap, 97 for 'a'. The letter before it is E
  // for a highlighted key and e for one that is not.
  EXPECT_EQ(text(key(65)), "e|97");
  EXPECT_EQ(text(key(186)), "e|125");
  EXPECT_EQ(text(key(16)), "e|378");
  EXPECT_EQ(text(key(112)), "e|414");
  EXPECT_EQ(text(key(108)), "e|32");
  // The template gave this button a size of 1 by 1, so the rectangle shows that opening the dialog
  // has placed the keys.
  zeti::ItemRect a = dlg->item_rect(key(65));
  EXPECT_EQ(a.x, 51);
  EXPECT_EQ(a.y, 90);
  EXPECT_EQ(a.cx, 19);
  EXPECT_EQ(a.cy, 19);
  EXPECT_EQ(dlg->item_rect(key(32)).cx, 139);  // the space bar
  EXPECT_EQ(fields(), " /  /  / ");

  // A second host opens the other mode from the same mapping. The ANSI table shows glyph 64 on Ü,
  // where CEPT has 125.
  TestDialogHost other;
  TestDialog* ansi = other.open(keymap_template(), zeti::kKeymapDialog,
                                zeti::keymap_dialog_proc(keys, zeti::kTerminalAnsi));
  EXPECT_EQ(ansi->check_state(zeti::kKeymapAnsiRadio), 1);
  EXPECT_EQ(ansi->check_state(zeti::kKeymapCeptRadio), 0);
  EXPECT_EQ(ansi->item_text(key(186)), "e|64");
}

TEST_F(KeymapDialog, TheAKeyShowsItsCharacter) {
  open();
  ASSERT_TRUE(dlg->click(key(65)));
  EXPECT_EQ(fields(), "CHR / 61 /  / 'a'");
}

TEST_F(KeymapDialog, ShiftHighlightsBothShiftKeysAndShowsTheShiftedAssignments) {
  open();
  ASSERT_TRUE(dlg->click(key(16)));
  EXPECT_EQ(text(key(16)), "E|378");
  // Both Shift buttons stand for one state, so clicking either must redraw the pair.
  EXPECT_EQ(text(key(256)), "E|378");
  EXPECT_EQ(text(key(17)), "e|398");
  // All other caps now show their Shift column: A changes from 97 to 65 and Ü from 125 to 93.
  EXPECT_EQ(text(key(65)), "e|65");
  EXPECT_EQ(text(key(186)), "e|93");
  EXPECT_EQ(fields(), "MOD /  /  / Shift");

  // A click on an ordinary key uses the state set by the modifier buttons. Shift+Ü is a sequence,
  // so both byte fields are filled.
  ASSERT_TRUE(dlg->click(key(186)));
  EXPECT_EQ(fields(), "SEQ / C8 / 55 / DIAERESIS,'U'");

  ASSERT_TRUE(dlg->click(key(256)));  // the right Shift key releases it again
  EXPECT_EQ(text(key(16)), "e|378");
  EXPECT_EQ(text(key(65)), "e|97");
  ASSERT_TRUE(dlg->click(key(65)));
  EXPECT_EQ(fields(), "CHR / 61 /  / 'a'");
}

// The clicks add up in one dialog and their order matters for the checks at the end. Ctrl is
// switched on by 17 and off again by 258, whereas the two Alt keys have separate bits and both
// stay on.
TEST_F(KeymapDialog, EachModifierKeyShowsItsName) {
  open();
  const std::pair<int, const char*> cases[] = {
      {17, "Strg"},     {258, "Strg"},    {18, "Menu (Alt)"}, {257, "AltGr"},
      {20, "Capslock"}, {144, "Numlock"}, {145, "Scrollock"},
  };
  for (auto [code, name] : cases) {
    ASSERT_TRUE(dlg->click(key(code)));
    EXPECT_EQ(fields(), std::string("MOD /  /  / ") + name) << code;
  }
  // Both Ctrl keys share one bit, so Ctrl is off again; Scroll Lock has none.
  EXPECT_EQ(text(key(18)), "E|399");
  EXPECT_EQ(text(key(257)), "E|415");
  EXPECT_EQ(text(key(17)), "e|398");
  EXPECT_EQ(text(key(258)), "e|398");
  EXPECT_EQ(text(key(20)), "E|377");
  EXPECT_EQ(text(key(144)), "E|377");
  EXPECT_EQ(text(key(145)), "e|377");
}

TEST_F(KeymapDialog, CommandsShowTheirNames) {
  open();
  ASSERT_TRUE(dlg->click(key(112)));
  EXPECT_EQ(fields(), "FUN /  /  / Hilfe");
  // Alt stays on for the rest of the test, so the clicks below show what the keys do together with
  // Alt.
  ASSERT_TRUE(dlg->click(key(18)));
  EXPECT_EQ(text(key(49)), "e|414");
  ASSERT_TRUE(dlg->click(key(75)));
  EXPECT_EQ(fields(), "FUN /  /  / Kurzwahl ausf\xFChren");
  ASSERT_TRUE(dlg->click(key(49)));  // the 1:1 display has no name
  EXPECT_EQ(fields(), "FUN /  /  / nicht gefunden!");
  ASSERT_TRUE(dlg->click(key(65)));  // Alt+A: nothing
  // A key without an action empties the fields that the key before it had filled.
  EXPECT_EQ(fields(), " /  /  / ");
}

TEST_F(KeymapDialog, TheRadioButtonsSwitchTheShownTable) {
  open();
  // Switching the table must redraw the caps at once, without a click on a key.
  ASSERT_TRUE(dlg->click(zeti::kKeymapAnsiRadio));
  EXPECT_EQ(dlg->check_state(zeti::kKeymapAnsiRadio), 1);
  EXPECT_EQ(text(key(186)), "e|64");
  ASSERT_TRUE(dlg->click(key(186)));
  EXPECT_EQ(fields(), "CHR / 81 /  / RDF");

  // The Alt states of ANSI Ö, which are never sent, are shown.
  ASSERT_TRUE(dlg->click(key(18)));
  ASSERT_TRUE(dlg->click(key(17)));
  ASSERT_TRUE(dlg->click(key(192)));
  EXPECT_EQ(fields(), "CHR / 1B /  / ESC");

  // Alt and Ctrl are still on after the switch back, so the caps show the CEPT table in that state
  // and not the plain one.
  ASSERT_TRUE(dlg->click(zeti::kKeymapCeptRadio));
  EXPECT_EQ(text(key(186)), "e|32");  // CEPT has nothing on Alt+Ctrl+Ü
}

TEST_F(KeymapDialog, FieldsAreOnlyRewrittenWhenTheyChange) {
  open();
  ASSERT_TRUE(dlg->click(key(65)));
  // A second click on the same key yields the same texts and must not write them again.
  ASSERT_TRUE(dlg->click(key(65)));
  ASSERT_TRUE(dlg->click(key(33)));  // INI: the same kind, another byte
  EXPECT_EQ(fields(), "CHR / 13 /  / INI");
  // The counts leave out writes without a change. The kind is written once for CHR, the first byte
  // twice for 61 and 13, and the second byte stays empty throughout and is never written.
  EXPECT_EQ(dlg->find(zeti::kKeymapKindField)->text_sets, 1);
  EXPECT_EQ(dlg->find(zeti::kKeymapFirstField)->text_sets, 2);
  EXPECT_EQ(dlg->find(zeti::kKeymapSecondField)->text_sets, 0);
}

TEST_F(KeymapDialog, BothButtonsCloseIt) {
  for (int button : {zeti::kIdOk, zeti::kIdCancel}) {
    // The script is registered anew for each run. It clicks Shift before closing, so that a dialog
    // working on the mapping's own modifiers would be noticed after the loop.
    host.on_modal([button](TestDialog& d) {
      d.click(key(16));
      d.click(button);
    });
    // The result is the number of the button that closed the dialog.
    EXPECT_EQ(host.run_modal(keymap_template(), zeti::kKeymapDialog,
                             zeti::keymap_dialog_proc(keys, zeti::kTerminalCept)),
              button);
  }
  EXPECT_EQ(keys.key_modifiers, 0);  // the mapping's own state is not touched
}

// When the program's resources carry the template, it has every item the procedure
// works with.
TEST(KeymapTemplate, TheProgramsTemplateHoldsTheItems) {
  zeti::ResourceFile res;
  ASSERT_TRUE(zeti_test::load_program_resources(res));
  TestDialogHost host;
  zeti::KeyMapping keys;
  ASSERT_TRUE(zeti::key_tables_init(keys));
  TestDialog* dlg = nullptr;
  // The script only keeps the pointer and closes nothing; the items are examined after the run has
  // returned.
  host.on_modal([&dlg](TestDialog& d) { dlg = &d; });
  // A result of -1 means that the dialog could not be opened, so the test is skipped instead of
  // failing on the null pointer below.
  if (zeti::keymap_dialog_run(host, res, keys, zeti::kTerminalCept) == -1)
    GTEST_SKIP() << "no template 126 yet";
  ASSERT_NE(dlg, nullptr);
  for (const zeti::KeyPlace& k : zeti::key_layout()) {
    int id = key(k.code);
    EXPECT_EQ(dlg->item_class(id), zeti::kClassButton) << id;
    // Only the low four bits are compared, since the template may combine the button type with
    // other style flags.
    EXPECT_EQ(dlg->item_style(id) & 0x0F, 0x0Bu) << id;
  }
  for (int id : std::initializer_list<int>{zeti::kKeymapKindField, zeti::kKeymapFirstField,
                                           zeti::kKeymapSecondField, zeti::kKeymapNameField,
                                           zeti::kKeymapCeptRadio, zeti::kKeymapAnsiRadio,
                                           zeti::kIdOk, zeti::kIdCancel})
    EXPECT_TRUE(dlg->has_item(id)) << id;
}

}  // namespace
