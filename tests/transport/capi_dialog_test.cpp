// The ISDN driver's settings dialog (106) on the test host with the program's template.
#include <gtest/gtest.h>

#include "support/test_dialog_host.h"
#include "transport/capi_dialog.h"
#include "transport/capi_exchange.h"
#include "ui/dialog_helpers.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// Runs the dialog modally against a test host, with a script playing the user. The script goes to
// the host first and runs while dialog_run is inside the dialog, so it checks texts and list
// choices there and has to end the dialog itself with Ok or Cancel. What was stored is checked
// afterwards in settings, which the dialog procedure shares with the test, as it does identity. A
// test that needs other starting values must therefore set both members before calling run.
struct CapiDialogRun {
  TestDialogHost host;
  zeti::ResourceFile resources;
  zeti::IsdnCapiSettings settings;
  zeti::CapiIdentity identity;

  int run(std::function<void(TestDialog&)> script) {
    // An EXPECT rather than an ASSERT, because ASSERT returns without a value and does not compile
    // in a function that returns int.
    EXPECT_TRUE(zeti_test::load_program_resources(resources));
    host.on_modal(std::move(script));
    return zeti::dialog_run(host, resources, zeti::kCapiDialog,
                            zeti::capi_dialog_proc(host, settings, identity));
  }
};

TEST(CapiDialog, ShowsTheSettingsAndWhatTheCapiReports) {
  CapiDialogRun r;
  zeti::CapiExchange exchange;
  zeti::IsdnCapi driver;
  // The identity is read through the binding, so the exchange must be attached before
  // capi_identity is called.
  driver.api.binding = &exchange;
  r.identity = zeti::capi_identity(driver);
  // Two bits set and the charging bit left clear let the check boxes below show both states.
  r.settings.info_mask = zeti::kCapiMaskDisplay | zeti::kCapiMaskState;
  r.run([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kCapiDialogManufacturer),
              "Simulierte Vermittlung (keine ISDN-Karte)");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogVersion), "1.1");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogSerial), "0000001");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogController), "0");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogBChannel), "131");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogMessages), "32");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogBlocks), "16");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogLength), "130");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogEaz), "1");
    EXPECT_EQ(d.list_count(zeti::kCapiDialogB2), 10);
    EXPECT_EQ(d.list_count(zeti::kCapiDialogB3), 5);
    EXPECT_EQ(d.list_count(zeti::kCapiDialogService), 16);
    // The text is fetched through the current selection, so this checks which entry is chosen as
    // well as its wording.
    EXPECT_EQ(d.list_text(zeti::kCapiDialogB2, d.list_selection(zeti::kCapiDialogB2)),
              " 5: X75 BTX");
    EXPECT_EQ(d.list_text(zeti::kCapiDialogB3, d.list_selection(zeti::kCapiDialogB3)), " 1: T70NL");
    EXPECT_EQ(d.list_text(zeti::kCapiDialogService, d.list_selection(zeti::kCapiDialogService)),
              " 5: Bildschirmtext");
    // List positions count from 0 and the labels from 1, so position 6 holds entry 7. The literal
    // is split after \xfc because the following b would otherwise be read as another hex digit.
    EXPECT_EQ(d.list_text(zeti::kCapiDialogService, 6),
              " 7: Daten\xfc"
              "bertragung 64k");
    EXPECT_EQ(zeti::get_check(d, zeti::kCapiDialogDisplay), 1);
    EXPECT_EQ(zeti::get_check(d, zeti::kCapiDialogState), 1);
    EXPECT_EQ(zeti::get_check(d, zeti::kCapiDialogCharging), 0);
    d.click(zeti::kIdCancel);
  });
}

TEST(CapiDialog, WithoutACapiItSaysSo) {
  // The identity stays as constructed, which the dialog takes as no CAPI present.
  CapiDialogRun r;
  r.run([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kCapiDialogManufacturer), "Keine ISDN-CAPI gefunden!");
    EXPECT_EQ(d.item_text(zeti::kCapiDialogVersion), "");
    d.click(zeti::kIdCancel);
  });
}

TEST(CapiDialog, OkStoresEveryFieldAndTheStandardGivesTheVideotexValues) {
  CapiDialogRun r;
  const int result = r.run([](TestDialog& d) {
    // Controller, B channel and EAZ are outside what the standard button resets, so these typed
    // values must come back in the settings.
    d.type(zeti::kCapiDialogController, "1");
    d.type(zeti::kCapiDialogBChannel, "129");
    d.select(zeti::kCapiDialogB2, 1);
    d.select(zeti::kCapiDialogB3, 3);
    d.select(zeti::kCapiDialogService, 14);
    d.type(zeti::kCapiDialogMessages, "8");
    d.type(zeti::kCapiDialogConnections, "2");
    d.type(zeti::kCapiDialogLength, "2048");
    d.type(zeti::kCapiDialogEaz, "3");
    d.click(zeti::kCapiDialogCharging);
    d.click(zeti::kCapiDialogCause);
    d.click(zeti::kCapiDialogStandard);  // B2, B3, service and the numbers, not the rest
    // The button has values of its own: the block count opens at 16, as the first test shows, but
    // becomes 7 here.
    EXPECT_EQ(d.item_text(zeti::kCapiDialogBlocks), "7");
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(result, zeti::kIdOk);
  const zeti::IsdnCapiSettings& s = r.settings;
  EXPECT_EQ(s.controller, 1);
  EXPECT_EQ(s.b_channel, 129);
  EXPECT_EQ(s.b2protocol, 5);
  EXPECT_EQ(s.b3protocol, 1);
  EXPECT_EQ(s.service, 5);
  EXPECT_EQ(s.messages, 32);
  EXPECT_EQ(s.b3connections, 1);
  EXPECT_EQ(s.b3datablocks, 7);
  EXPECT_EQ(s.b3datalength, 130);
  EXPECT_EQ(s.serviceadd, 0);
  // The EAZ is kept as the character typed, not as the number 3.
  EXPECT_EQ(s.source_eaz, '3');
  // Comparing the whole mask also proves that no other information bit was on beforehand or was
  // added by Ok.
  EXPECT_EQ(s.info_mask, zeti::kCapiMaskCharging | zeti::kCapiMaskCause);
}

TEST(CapiDialog, ListChoicesAreStoredAsTheirNumbers) {
  CapiDialogRun r;
  r.run([](TestDialog& d) {
    // The stored number is the list position plus one: positions 1, 3 and 14 become 2, 4 and 15.
    d.select(zeti::kCapiDialogB2, 1);
    d.select(zeti::kCapiDialogB3, 3);
    d.select(zeti::kCapiDialogService, 14);
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(r.settings.b2protocol, 2);
  EXPECT_EQ(r.settings.b3protocol, 4);
  EXPECT_EQ(r.settings.service, 15);
}

TEST(CapiDialog, BadNumbersAreRefusedAndCancelChangesNothing) {
  // The numeric entries lie one step outside the range their message names, such as 129 for 130 to
  // 2048, and the others are not numbers at all.
  struct Case {
    int item;
    const char* typed;
    const char* box;
  } cases[] = {
      {zeti::kCapiDialogController, "256", "Bitte eine Zahl von 0 bis 255 eingeben!"},
      {zeti::kCapiDialogConnections, "3", "Bitte eine Zahl von 1 bis 2 eingeben!"},
      {zeti::kCapiDialogMessages, "0", "Bitte eine Zahl von 1 bis 255 eingeben!"},
      {zeti::kCapiDialogLength, "129", "Bitte eine Zahl von 130 bis 2048 eingeben!"},
      {zeti::kCapiDialogBlocks, "zehn", "Bitte eine Zahl von 1 bis 255 eingeben!"},
      {zeti::kCapiDialogEaz, "x", "Die Source EAZ ist eine Ziffer von 0 bis 9!"},
  };
  for (const Case& k : cases) {
    CapiDialogRun r;
    const int result = r.run([&](TestDialog& d) {
      // A valid change goes in first. If Ok stored fields one by one before meeting the bad one,
      // the channel would become 1 instead of staying 0x83, which is 131.
      d.type(zeti::kCapiDialogBChannel, "1");
      d.type(k.item, k.typed);
      d.click(zeti::kIdOk);
      // A refused Ok keeps the dialog open and puts the focus on the field to correct.
      EXPECT_FALSE(d.ended()) << k.typed;
      EXPECT_EQ(d.focused_item(), k.item) << k.typed;
      d.click(zeti::kIdCancel);
    });
    EXPECT_EQ(result, zeti::kIdCancel);
    // Exactly one box means that Cancel checks nothing again. The ASSERT also guards the index
    // below.
    ASSERT_EQ(r.host.boxes.size(), 1u) << k.typed;
    EXPECT_EQ(r.host.boxes[0].text, k.box);
    EXPECT_EQ(r.host.boxes[0].caption, "COMMON-ISDN-API");
    EXPECT_EQ(r.settings.b_channel, 0x83) << "nothing stored";
  }
}

}  // namespace
