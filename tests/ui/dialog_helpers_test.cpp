// The dialog helpers and the test host, driven like a user would.
#include "ui/dialog_helpers.h"

#include <gtest/gtest.h>

#include "download/dialog_template.h"
#include "support/test_dialog_host.h"

namespace {

using zeti::DialogEvent;
using zeti::DialogItem;
using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// Builds a template item with the base style bits and the size shared by the whole sample. The
// caller adds the bits that belong to the control class.
DialogItem item(uint16_t id, uint8_t cls, uint32_t style, const char* text = "") {
  DialogItem d;
  d.id = id;
  d.class_code = cls;
  d.style = 0x50000000 | style;
  d.text = text;
  d.cx = 40;
  d.cy = 12;
  return d;
}

// A small dialog: an owner-drawn toggle, a radio group, an auto check box, a value
// field, a plain label, an edit and a list.
zeti::DialogTemplate sample() {
  zeti::DialogTemplate t;
  t.caption = "Probe";
  // The group flag on 21 and again on 30 marks where groups begin, so 21 to 23 belong together and
  // 30 stands apart. Item 10 repeats the button class with an owner-drawn style, whose check is
  // kept differently.
  t.items = {
      item(10, zeti::kClassButton, 0x0B, "3|An"),
      item(21, zeti::kClassButton, 0x09 | zeti::kStyleGroup, "eins"),
      item(22, zeti::kClassButton, 0x09, "zwei"),
      item(23, zeti::kClassButton, 0x09, "drei"),
      item(30, zeti::kClassButton, 0x03 | zeti::kStyleGroup | zeti::kStyleTabStop, "Auto"),
      item(11603, zeti::kClassStatic, 0, "12,50"),
      item(zeti::kNoItemId, zeti::kClassStatic, 0, "Beschriftung"),
      item(40, zeti::kClassEdit, zeti::kStyleTabStop),
      item(50, zeti::kClassListBox, 0x0003),  // notify, sorted
  };
  return t;
}

// The 0 ends the list, as the helpers get no length.
constexpr int kRadios[] = {21, 22, 23, 0};

// An open dialog without an event procedure. The host comes first because the initializer of dlg
// uses it, and dlg is a plain pointer that the fixture does not delete.
struct Fixture : ::testing::Test {
  TestDialogHost host;
  TestDialog* dlg = host.open(sample(), -1, nullptr);
};

using DialogHelpers = Fixture;

TEST_F(DialogHelpers, SetItemTextLeavesAnUnchangedItemUntouched) {
  // The result is the length of the formatted text, 5 for "12,50", even when the item already
  // shows it and is left alone.
  EXPECT_EQ(zeti::set_item_text(*dlg, 11603, "%u,%02u", 12u, 50u), 5);
  EXPECT_EQ(dlg->find(11603)->text_sets, 0);
  EXPECT_EQ(zeti::set_item_text(*dlg, 11603, "%u,%02u", 13u, 5u), 5);
  EXPECT_EQ(dlg->find(11603)->text_sets, 1);
  EXPECT_EQ(dlg->item_text(11603), "13,05");
}

TEST_F(DialogHelpers, SetItemTextCutsAt255) {
  std::string long_text(300, 'x');
  // The result is the length after the cut, 255, and not the 300 characters asked for.
  EXPECT_EQ(zeti::set_item_text(*dlg, 40, "%s", long_text.c_str()), 255);
  EXPECT_EQ(dlg->item_text(40), std::string(255, 'x'));
}

TEST_F(DialogHelpers, MissingItemsDoNothingAndGiveZero) {
  EXPECT_EQ(zeti::set_item_text(*dlg, 999, "x"), 0);
  EXPECT_EQ(zeti::get_check(*dlg, 999), 0);
  // The setters return nothing here; the test just requires that an unknown number passes without
  // harm.
  zeti::set_check(*dlg, 999, 1);
  EXPECT_FALSE(zeti::set_style_bits(*dlg, 999, 1));
  EXPECT_FALSE(zeti::clear_style_bits(*dlg, 999, 1));
  // The mask of 0 asks for no bit at all, yet the answer is false because the item does not exist.
  EXPECT_FALSE(zeti::has_style_bits(*dlg, 999, 0));
  EXPECT_FALSE(zeti::static_text_clicked(*dlg, 999));
  const int missing[] = {998, 999, 0};
  // A list whose numbers are all unknown gives 0, the same as a group with nothing checked.
  EXPECT_EQ(zeti::get_radio_group(*dlg, missing), 0);
  zeti::set_radio_group(*dlg, 1, missing);
}

TEST_F(DialogHelpers, OwnerDrawnToggleKeepsTheCheckedBit) {
  int before = dlg->find(10)->redraws;
  zeti::set_check(*dlg, 10, 1);
  EXPECT_EQ(zeti::get_check(*dlg, 10), 1);
  // The check of an owner-drawn button is kept in its style bits, so code that asks for the check
  // state sees 0 and has to use get_check instead.
  EXPECT_TRUE(dlg->item_style(10) & zeti::kCheckedBit);
  EXPECT_EQ(dlg->check_state(10), 0);  // no check-state message for owner-drawn buttons
  EXPECT_GT(dlg->find(10)->redraws, before);
  // Counted again after the change, so the next call can be shown to cause no further redraw.
  int after = dlg->find(10)->redraws;
  zeti::set_check(*dlg, 10, 1);  // no change, no repaint
  EXPECT_EQ(dlg->find(10)->redraws, after);
  zeti::set_check(*dlg, 10, 0);
  EXPECT_EQ(zeti::get_check(*dlg, 10), 0);
}

TEST_F(DialogHelpers, RadioGroup) {
  EXPECT_EQ(zeti::get_radio_group(*dlg, kRadios), 0);  // nothing checked: 0
  // The value is an index into the list, counted from 0, so 2 checks the third button, item 23.
  zeti::set_radio_group(*dlg, 2, kRadios);
  EXPECT_EQ(zeti::get_radio_group(*dlg, kRadios), 2);
  EXPECT_EQ(dlg->check_state(23), 1);
  EXPECT_EQ(dlg->check_state(21), 0);
  zeti::set_radio_group(*dlg, 0, kRadios);
  EXPECT_EQ(zeti::get_radio_group(*dlg, kRadios), 0);  // the same as nothing checked
  // get_radio_group cannot tell "first button checked" from "none checked", as both give 0.
  // get_check on the first button can.
  EXPECT_EQ(zeti::get_check(*dlg, 21), 1);
  // A user's click moves the check inside the group.
  EXPECT_TRUE(dlg->click(22));
  EXPECT_EQ(zeti::get_radio_group(*dlg, kRadios), 1);
  EXPECT_EQ(dlg->check_state(21), 0);
  EXPECT_EQ(dlg->check_state(30), 0);  // another group is not touched
}

TEST_F(DialogHelpers, StyleBitsRepaintOnlyOnChange) {
  int before = dlg->find(40)->redraws;
  // The result says that the item was found, not that something changed: it is true here without a
  // repaint and false for a missing item.
  EXPECT_TRUE(zeti::set_style_bits(*dlg, 40, zeti::kStyleTabStop));  // already set
  EXPECT_EQ(dlg->find(40)->redraws, before);
  EXPECT_TRUE(zeti::set_style_bits(*dlg, 40, 0x0800));
  EXPECT_EQ(dlg->find(40)->redraws, before + 1);
  EXPECT_TRUE(zeti::has_style_bits(*dlg, 40, 0x0800 | zeti::kStyleTabStop));
  EXPECT_TRUE(zeti::clear_style_bits(*dlg, 40, 0x0800));
  EXPECT_FALSE(zeti::has_style_bits(*dlg, 40, 0x0800));
}

TEST(DialogHost, ValueFieldsSendTheirCommand) {
  TestDialogHost host;
  std::vector<int> commands;
  // The procedure records just the command events, so opening the dialog does not add to the list.
  TestDialog* dlg = host.open(sample(), -1, [&](zeti::Dialog&, const DialogEvent& e) {
    if (e.kind == DialogEvent::Command) commands.push_back(e.item);
    return true;
  });
  EXPECT_TRUE(dlg->click(11603));
  // False means that the click reached no control, and the list checked below indeed has no entry
  // for it.
  EXPECT_FALSE(dlg->click(-1));  // a label without a number
  EXPECT_TRUE(dlg->click(30));   // the auto check box toggles and reports
  EXPECT_EQ(dlg->check_state(30), 1);
  EXPECT_EQ(commands, (std::vector<int>{11603, 30}));
  dlg->enable(30, false);
  // A disabled control refuses the click.
  EXPECT_FALSE(dlg->click(30));
}

TEST(DialogHost, ModalRunWithScriptAndMessageBoxes) {
  TestDialogHost host;
  // The answer is set ahead, because the message box is opened from inside the modal run, where
  // the test has no chance to step in.
  host.answer(zeti::kIdNo);
  host.on_modal([](TestDialog& d) {
    d.type(40, "abc");
    d.click(30);
  });
  std::vector<std::string> seen;
  auto proc = [&](zeti::Dialog& d, const DialogEvent& e) {
    switch (e.kind) {
      case DialogEvent::Init:
        // The limit is set on Init, before the script types. So "abc" arrives as "ab", which the
        // first command records.
        d.edit_limit(40, 2);
        // Added out of order, so that "alpha" in the first place shows the sorting and that case
        // is ignored.
        d.list_add(50, "Zeta");
        d.list_add(50, "alpha");
        return true;
      case DialogEvent::Command:
        if (e.item == 30) {
          seen.push_back(d.item_text(40));
          zeti::MessageBoxStyle style{zeti::MessageBoxButtons::YesNo,
                                      zeti::MessageBoxIcon::Question};
          // The No ends the dialog with 7, and that value comes back from run_modal.
          if (host.message_box("Wirklich?", "Frage", style) == zeti::kIdNo) d.end(7);
        }
        return true;
      default: return false;
    }
  };
  zeti::ResourceFile none;
  // The empty resource file has no template 101, so the run fails with -1 before a dialog opens.
  // The single entry in seen confirms that the procedure handled no click in this call.
  EXPECT_EQ(zeti::dialog_run(host, none, 101, proc), -1);  // no such template
  EXPECT_EQ(host.run_modal(sample(), 5, proc), 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"ab"}));  // cut to the edit's limit
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Wirklich?");
  EXPECT_EQ(host.boxes[0].caption, "Frage");
  EXPECT_EQ(host.boxes[0].answer, zeti::kIdNo);
  // The host keeps the dialog after it has ended, so its list and its events can still be read.
  // Destroy must be the last event.
  TestDialog* d = host.last_dialog();
  EXPECT_EQ(d->list_text(50, 0), "alpha");  // the sorted list
  EXPECT_EQ(d->events.back().kind, DialogEvent::Destroy);
}

TEST(DialogHost, UnscriptedModalDialogEndsWithCancel) {
  TestDialogHost host;
  // With no script the host closes the dialog by itself. The procedure returns false for the
  // close, which turns it into a Cancel command, and handling that command is what ends the run.
  int result = host.run_modal(sample(), 1, [](zeti::Dialog& d, const DialogEvent& e) {
    if (e.kind == DialogEvent::Command && e.item == zeti::kIdCancel) d.end(zeti::kIdCancel);
    return e.kind == DialogEvent::Command;
  });
  EXPECT_EQ(result, zeti::kIdCancel);
  // The unhandled close became the Cancel command.
  const auto& ev = host.last_dialog()->events;
  // Guards the indices used below.
  ASSERT_GE(ev.size(), 3u);
  EXPECT_EQ(ev[1].kind, DialogEvent::Close);
  EXPECT_EQ(ev[2].item, zeti::kIdCancel);
}

TEST(DialogHost, RunsTheProgramsOwnAboutBox) {
  zeti::ResourceFile res;
  ASSERT_TRUE(zeti_test::load_program_resources(res));
  TestDialogHost host;
  host.on_modal([](TestDialog& d) { d.click(zeti::kIdOk); });
  int result = zeti::dialog_run(host, res, 101, [](zeti::Dialog& d, const DialogEvent& e) {
    if (e.kind != DialogEvent::Command) return false;
    // The number of the button is used as the result, so the Ok clicked by the script comes back
    // from dialog_run.
    d.end(e.item);  // either button closes it
    return true;
  });
  EXPECT_EQ(result, zeti::kIdOk);
  // The literal is split after \xdc, as the b that follows is a hex digit.
  EXPECT_EQ(host.last_dialog()->caption(),
            "\xdc"
            "ber Zeti");
}

}  // namespace
