// The help window on the test host with the program's template: the file shown as it
// is, an empty field without it, the layout after a size change, the results.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "ui/help_dialog.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// Each test gets its own temporary directory, so ZETI.DOC exists only where the test writes it.
// Without the program's resources there is no template to open, hence the assertion in SetUp.
struct HelpDialog : ::testing::Test {
  zeti::ResourceFile res;
  TestDialogHost host;
  zeti_test::TempDir dir;
  void SetUp() override { ASSERT_TRUE(zeti_test::load_program_resources(res)); }
  // The script has to be registered before the dialog runs, because it presses the button that
  // ends the window. The dialog's result comes back to the test.
  int run(const std::string& path, std::function<void(TestDialog&)> script) {
    host.on_modal(std::move(script));
    return zeti::help_dialog_run(host, res, path);
  }
};

TEST_F(HelpDialog, TheFileIsShownAsItIsFromItsStartWithNothingHighlighted) {
  // Bytes of the Windows character set, both line ends and a zero-free binary tail.
  const std::string text =
      "Zeti Hilfe\r\n\xdc"
      "bersicht\n\tTasten: INI, TER\r\n\xff";
  ASSERT_TRUE(zeti_test::write_file(dir.file("ZETI.DOC"), text));
  EXPECT_EQ(run(dir.file("ZETI.DOC"),
                [&](TestDialog& d) {
                  EXPECT_EQ(d.caption(), "Zeti Hilfe");
                  EXPECT_EQ(d.item_text(zeti::kHelpText), text);
                  // The item is looked up once and read again after the focus notification, so the
                  // later check sees its current selection.
                  const zeti_test::TestItem* t = d.find(zeti::kHelpText);
                  EXPECT_EQ(t->sel_start, 0);
                  EXPECT_EQ(t->sel_end, 0);
                  // The user selects some text, leaves the field and comes back.
                  d.edit_select(zeti::kHelpText, 5, 9);
                  d.send_command(zeti::kHelpText, zeti::kNotifySetFocus);
                  // Coming back to the field must leave an empty selection instead of 5 to 9. Only
                  // the equality of both ends is checked, not where the caret stands.
                  EXPECT_EQ(t->sel_start, t->sel_end);
                  d.click(zeti::kIdOk);
                }),
            1);
}

TEST_F(HelpDialog, WithoutTheFileTheWindowOpensEmpty) {
  EXPECT_EQ(run(dir.file("ZETI.DOC"),
                [](TestDialog& d) {
                  EXPECT_EQ(d.item_text(zeti::kHelpText), "");
                  d.click(zeti::kIdOk);
                }),
            1);
  EXPECT_TRUE(host.boxes.empty()) << "no message";
}

TEST_F(HelpDialog, AbbruchAndTheCloseBoxGiveZero) {
  // Neither run has a file, so the zero comes from the way of closing alone; Ok gives 1 in the
  // same situation.
  EXPECT_EQ(run(dir.file("ZETI.DOC"), [](TestDialog& d) { d.click(zeti::kIdCancel); }), 0);
  EXPECT_EQ(run(dir.file("ZETI.DOC"), [](TestDialog& d) { d.close(); }), 0);
}

TEST_F(HelpDialog, EnlargingTheWindowGrowsTheTextAndKeepsTheButtonsAtTheCorner) {
  run(dir.file("ZETI.DOC"), [](TestDialog& d) {
    // The button sizes are taken before the first size event, as the reference that later layouts
    // must not change.
    const zeti::ItemRect ok0 = d.item_rect(zeti::kIdOk), cancel0 = d.item_rect(zeti::kIdCancel);
    // The sizes go larger, smaller and then very low on the same window, so each layout has to
    // follow from the new size alone. At 600 by 90 the text is 58 high and the buttons stand at y
    // 60.
    for (const auto& [w, h] : {std::pair{400, 300}, std::pair{320, 220}, std::pair{600, 90}}) {
      zeti::DialogEvent e{zeti::DialogEvent::Size};
      e.cx = w;
      e.cy = h;
      d.deliver(e);
      const zeti::ItemRect text = d.item_rect(zeti::kHelpText);
      const zeti::ItemRect ok = d.item_rect(zeti::kIdOk), cancel = d.item_rect(zeti::kIdCancel);
      EXPECT_EQ(text.x, 0);
      EXPECT_EQ(text.y, 0);
      EXPECT_EQ(text.cx, w);
      EXPECT_EQ(text.cy, h - 32);
      EXPECT_EQ(ok.x, w - ok0.cx - 8);
      EXPECT_EQ(ok.y, h - 30);
      EXPECT_EQ(cancel.x + cancel.cx, ok.x - 8) << "Abbruch 8 to the left of Ok!";
      EXPECT_EQ(cancel.y, h - 30);
      EXPECT_EQ(ok.cx, ok0.cx);
      EXPECT_EQ(ok.cy, ok0.cy);
      EXPECT_EQ(cancel.cx, cancel0.cx);
      EXPECT_EQ(cancel.cy, cancel0.cy);
    }
    d.click(zeti::kIdOk);
  });
}

}  // namespace
