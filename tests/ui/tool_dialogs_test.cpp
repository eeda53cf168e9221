// The tool windows' sections and their dialogs on the test host: the layout dialog
// 117 and the details dialogs 118 to 120 from the program's own resources.
#include <gtest/gtest.h>

#include <string>

#include "config/settings_registry.h"
#include "support/test_dialog_host.h"
#include "ui/dial_board_layout.h"
#include "ui/tool_details_dialogs.h"
#include "ui/tool_layout_dialog.h"
#include "ui/tool_window_settings.h"

namespace {

using zeti::ToolWindowKind;
using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// The registry is bound to the fields of `s`, so writing takes its values from there and rewriting
// changes them in place. `s` is declared first and so outlives the registry.
struct ToolSections : ::testing::Test {
  zeti::ToolWindowSettings s = zeti::tool_window_defaults();
  zeti::SettingsRegistry registry;
  void SetUp() override { zeti::tool_window_settings_register(registry, s); }
};

TEST_F(ToolSections, WrittenWithTheirDefaults) {
  const std::string text = zeti::settings_write(registry);
  // One search spans the section name and its first lines, so it also fixes the order of the keys
  // and the CRLF line ends.
  EXPECT_NE(text.find("[TOOLBAR]\r\nPOSITION=TOP\r\nRECT=80,0,72,192\r\nVISIBLE=TRUE\r\n"
                      "CONNECT=3\r\nCONCEAL=1\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("[STATUSLINE]\r\nPOSITION=BOTTOM\r\nRECT=0,360,320,48\r\nVISIBLE=TRUE\r\n"
                      "MESSAGE=1\r\nFONT=0\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("[DIALBOARD]\r\nPOSITION=LEFT\r\nRECT=0,0,72,192\r\nVISIBLE=TRUE\r\n"
                      "NUMBLOCK=TRUE\r\nSEQ01=INI,TER\r\nSEQ02=INI,'0',TER\r\n"),
            std::string::npos);
  // Equal or missing positions cannot slip through here unnoticed: a missing section has already
  // failed the searches above.
  EXPECT_LT(text.find("[TOOLBAR]"), text.find("[STATUSLINE]"));
  EXPECT_LT(text.find("[STATUSLINE]"), text.find("[DIALBOARD]"));
}

TEST_F(ToolSections, ReadingDerivesTheShownFlags) {
  // Only some keys are given. The checks below cover both the values read and those that must keep
  // their defaults.
  zeti::settings_rewrite(registry,
                         "[DIALBOARD]\r\nPOSITION=TOP\r\nVISIBLE=FALSE\r\nNUMBLOCK=FALSE\r\n"
                         "SEQ01=\r\nSEQ09=INI,'7',TER\r\n"
                         "[STATUSLINE]\r\nPOSITION=RIGHT\r\nVISIBLE=TRUE\r\nDATE=1\r\n");
  EXPECT_EQ(s.dial.place.placement, zeti::kToolTop);  // POSITION stored the whole byte
  // The placement byte holds the side and the shown bit together; VISIBLE=TRUE adds the bit to the
  // side that POSITION stored, while FALSE above leaves the side alone.
  EXPECT_EQ(s.status.place.placement, zeti::kToolRight | zeti::kToolShown);
  EXPECT_EQ(s.status.fields[11].shown, 1);
  // No line names these keys singly: NUMBLOCK=FALSE hides the whole block.
  for (size_t k = 0; k < zeti::kDialNumberKeys; ++k) EXPECT_EQ(s.dial.keys[k].shown, 0) << k;
  // SEQnn is keys[11 + nn], so SEQ01 is 12 and SEQ09 is 20. Whether a sequence key is shown
  // follows from its text being empty or not.
  EXPECT_EQ(s.dial.keys[12].shown, 0);  // SEQ01 now empty
  EXPECT_EQ(s.dial.keys[13].shown, 1);  // SEQ02 kept its default
  EXPECT_EQ(s.dial.keys[20].shown, 1);  // SEQ09
  // INI is stored as 0x13 and TER as 0x1C. The literal is split because "\x13" followed directly
  // by 7 would be one longer escape.
  EXPECT_EQ(zeti::dial_key_sequence(s.dial.keys[20]),
            "\x13"
            "7\x1C");
}

// A fatal failure in SetUp keeps the test body from running, so no dialog is opened without its
// resources.
struct ToolDialogs : ::testing::Test {
  zeti::ResourceFile res;
  TestDialogHost host;
  zeti::ToolWindowSettings s = zeti::tool_window_defaults();
  void SetUp() override { ASSERT_TRUE(zeti_test::load_program_resources(res)); }
};

TEST_F(ToolDialogs, LayoutDialogMovesTheDialBoardToTheTop) {
  // The handler must be set before the run, because the dialog is modal and is operated while
  // layout_dialog_run is still working.
  host.on_modal([](TestDialog& d) {
    EXPECT_EQ(d.check_state(11714), 1);  // toolbar "oben"
    EXPECT_EQ(d.check_state(11709), 1);  // status line "unten"
    EXPECT_EQ(d.check_state(11704), 1);  // dial board "links"
    d.click(11702);                      // dial board "oben"
    d.click(zeti::kIdOk);
  });
  const zeti::LayoutDialogResult r = zeti::layout_dialog_run(host, res, s, nullptr);
  EXPECT_EQ(r.result, 1);
  // The order is toolbar, status line, dial board. The toolbar was at the top already and does not
  // count as moved.
  EXPECT_EQ(r.moved, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(s.dial.place.placement, zeti::kToolTop | zeti::kToolShown);
  EXPECT_EQ(s.toolbar.place.placement, zeti::kToolTop | zeti::kToolShown);
}

TEST_F(ToolDialogs, LayoutDialogCancelKeepsPositionsButNotDetails) {
  // Handlers serve the dialogs in the order they were set: this one gets 117, and its click on
  // 11712 opens 119, which takes the next.
  host.on_modal([](TestDialog& d) {
    d.click(11716);  // toolbar "links"
    d.click(11712);  // the status line's details
    d.click(zeti::kIdCancel);
  });
  host.on_modal([](TestDialog& d) {  // dialog 119, inside 117
    d.click(11912);                  // the date on
    d.click(zeti::kIdOk);
  });
  std::vector<ToolWindowKind> relaid;
  // The callback is told which tool window needs a new layout after its details were accepted,
  // even though the outer dialog is then cancelled.
  const zeti::LayoutDialogResult r =
      zeti::layout_dialog_run(host, res, s, [&](ToolWindowKind k) { relaid.push_back(k); });
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.moved, (std::array<bool, 3>{}));
  EXPECT_EQ(s.toolbar.place.placement, zeti::kToolTop | zeti::kToolShown);
  // Check box 11901 + n belongs to fields[n], so 11912 is field 11. Its OK stored the change at
  // once, out of reach of the later Cancel.
  EXPECT_EQ(s.status.fields[11].shown, 1);
  EXPECT_EQ(relaid, std::vector<ToolWindowKind>{ToolWindowKind::StatusLine});
}

TEST_F(ToolDialogs, ToolbarDetailsStoreGapAndShown) {
  host.on_modal([](TestDialog& d) {
    // Bit 1 of the flags is "shown" and bit 2 "gap after". The first button starts with 3, both
    // boxes ticked; the second with 1, so its gap box 12022 is clear.
    EXPECT_EQ(d.check_state(12001), 1);
    EXPECT_EQ(d.check_state(12021), 1);
    EXPECT_EQ(d.check_state(12022), 0);
    d.click(12010);  // the key mapping button (the 11th) hidden, its gap kept
    d.click(12032);  // a gap after "CEPT Datei laden"
    d.click(12015);  // "Quick-Exit" off
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(zeti::toolbar_details_run(host, res, s.toolbar), 1);
  EXPECT_EQ(s.toolbar.buttons[10].command, 20058);
  // 3 without the shown bit leaves 2. Box 12010 belongs to buttons[10] although 12015 belongs to
  // buttons[14], so the ids do not simply count up with the array; buttons[9] is checked to catch
  // a mix-up.
  EXPECT_EQ(s.toolbar.buttons[10].flags, 2);
  EXPECT_EQ(s.toolbar.buttons[9].flags, 3);  // the snapshot button unchanged
  EXPECT_EQ(s.toolbar.buttons[11].flags, 3);
  EXPECT_EQ(s.toolbar.buttons[14].flags, 0);
}

TEST_F(ToolDialogs, StatusDetailsCancelChangesNothing) {
  host.on_modal([](TestDialog& d) {
    // The field is shown by default, so this click clears its box; the cancelled dialog must not
    // carry that into the settings.
    d.click(11901);
    d.click(zeti::kIdCancel);
  });
  EXPECT_EQ(zeti::status_details_run(host, res, s.status), 0);
  EXPECT_EQ(s.status.fields[0].shown, 1);
}

TEST_F(ToolDialogs, DialDetailsReadSequencesBack) {
  host.on_modal([](TestDialog& d) {
    // Entries and check boxes count from 0: number 1 is SEQ02 in keys[13], number 8 is SEQ09 in
    // keys[20].
    EXPECT_EQ(d.item_text(zeti::dial_detail_entry(1)), "INI,'0',TER");
    EXPECT_EQ(d.check_state(zeti::dial_detail_check(8)), 0);
    d.click(zeti::kDialDetailNumblock);  // number block off
    d.type(zeti::dial_detail_entry(1), "INI,'1','2',TER");
    d.type(zeti::dial_detail_entry(2), "'1','2','3','4','5','6'");  // one byte too many
    d.click(zeti::dial_detail_check(8));                            // SEQ09 on, still empty
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(zeti::dial_details_run(host, res, s.dial), 1);
  EXPECT_EQ(s.dial.numblock, 0);
  // The number keys have no boxes of their own here; their shown flags are derived from the number
  // block's.
  EXPECT_EQ(s.dial.keys[0].shown, 0);
  EXPECT_EQ(zeti::dial_key_sequence(s.dial.keys[13]),
            "\x13"
            "12\x1C");
  // A sequence holds five bytes, so the sixth is dropped and the rest kept.
  EXPECT_EQ(zeti::dial_key_sequence(s.dial.keys[14]), "12345");
  // Here the check box decides, unlike reading the settings, where an empty sequence hides its
  // key.
  EXPECT_EQ(s.dial.keys[20].shown, 1);
  EXPECT_EQ(zeti::dial_key_sequence(s.dial.keys[20]), "");
  // Shown with no glyphs; a click then sets an empty text.
  const auto placed = zeti::dial_board_layout(s.dial, 60, 264);
  // Placements have the same index as the keys. A caption is "c|" followed by the sequence, so an
  // empty one leaves the bare prefix.
  EXPECT_TRUE(placed[20].visible);
  EXPECT_EQ(placed[20].caption, "c|");
}

}  // namespace
