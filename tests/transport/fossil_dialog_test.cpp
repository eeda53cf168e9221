// The FOSSIL driver's settings dialog (115) on the test host with the program's
// template and the scripted FOSSIL functions: what the driver tells about itself, the
// driver not found, the ISDN box, a port click that stays after "Abbruch",
// "Datex-J Standard" and "Ok!".
#include <gtest/gtest.h>

#include "support/fossil_script.h"
#include "support/test_dialog_host.h"
#include "transport/fossil_dialog.h"
#include "transport/transport.h"
#include "ui/dialog_helpers.h"

namespace {

using zeti_test::TestDialog;

// Opens the dialog on a transport whose FOSSIL functions are a script, so a test sees both what
// the user is shown and which driver calls the dialog makes. Test settings and script properties
// are set first, then calling the object runs the dialog with a function that plays the user and
// must close it. The result, the settings in t and the recorded calls are checked after that. The
// dialog works directly on the transport's settings, which is why a change can outlive Cancel.
struct DialogRun {
  zeti_test::FossilScript script;
  zeti_test::TestDialogHost host;
  zeti::ResourceFile resources;
  zeti::Transport t;
  int result = 0;
  DialogRun() {
    zeti::transport_init(t, nullptr);
    t.fossil.functions = &script;
  }
  void operator()(std::function<void(TestDialog&)> user) {
    // ASSERT needs a function returning void, so the dialog's result is left in a member instead
    // of being returned.
    ASSERT_TRUE(zeti_test::load_program_resources(resources));
    host.on_modal(std::move(user));
    result = zeti::dialog_run(host, resources, zeti::kFossilDialog, zeti::fossil_dialog_proc(t));
  }
};

TEST(FossilDialog, ShowsWhatTheDriverTellsAndTheSettings) {
  DialogRun run;
  run.t.settings.fossil.port = 2;
  run.t.settings.fossil.parity = 1;
  run.t.settings.fossil.stop = 2;
  run([](TestDialog& d) {
    EXPECT_EQ(d.caption(), "Fossil-Treiber");
    // The port buttons follow the setting in sequence, 11501 plus the port, so port 2 is 11503 and
    // port 3 is 11504.
    EXPECT_EQ(d.check_state(11503), 1) << "Port 2";
    EXPECT_EQ(d.check_state(11512), 1) << "2400";
    EXPECT_EQ(d.check_state(11528), 1) << "E";
    EXPECT_EQ(d.check_state(11522), 1) << "8";
    EXPECT_EQ(d.check_state(11534), 1) << "2";
    // The literal is split after \xfc because the f that follows would count as a hex digit.
    EXPECT_EQ(d.item_text(zeti::kFossilDialogIdentification),
              "Pr\xfc"
              "f-FOSSIL");
    EXPECT_EQ(d.item_text(zeti::kFossilDialogRelease), "5");
    EXPECT_EQ(d.item_text(zeti::kFossilDialogVersion), "1.23");
    // Buffer sizes appear right-aligned with a dot between thousands, so the leading spaces belong
    // to the expected text.
    EXPECT_EQ(d.item_text(zeti::kFossilDialogTransmit), "         1.200");
    EXPECT_EQ(d.item_text(zeti::kFossilDialogReceive), "         4.096");
    EXPECT_EQ(d.item_text(zeti::kFossilDialogBaud), "2400");
    EXPECT_EQ(d.check_state(zeti::kFossilDialogIsdn), 0);
    EXPECT_TRUE(d.enabled(zeti::kFossilDialogIsdn));
    d.click(zeti::kIdCancel);
  });
  EXPECT_EQ(run.result, zeti::kIdCancel);
  // The driver is initialised just to be asked and is released again, so the dialog leaves nothing
  // open.
  EXPECT_EQ(run.script.calls,
            (std::vector<std::string>{"init 2", "info 2", "isdn 2", "release 2"}));
}

TEST(FossilDialog, TheBaudFieldNamesTheDriversRateCode) {
  // The rate sits in the top three bits: 0xA3 gives 5 for 2400, 0x03 gives 0 for 19200, 0x23 gives
  // 1 and 0x43 gives 2. The lower bits are the same in all four.
  for (const auto& [code, name] : {std::pair{0xA3, "2400"}, std::pair{0x03, "19200"},
                                   std::pair{0x23, "38400"}, std::pair{0x43, "300"}}) {
    DialogRun run;
    run.script.reported_parameters = static_cast<uint8_t>(code);
    // The name is copied under a new name because a lambda cannot capture a structured binding
    // directly before C++20.
    run([name = std::string(name)](TestDialog& d) {
      EXPECT_EQ(d.item_text(zeti::kFossilDialogBaud), name);
      d.click(zeti::kIdCancel);
    });
  }
}

TEST(FossilDialog, AnIsdnDriverChecksAndLocksTheBox) {
  DialogRun run;
  run.script.isdn = true;
  run([](TestDialog& d) {
    EXPECT_EQ(d.check_state(zeti::kFossilDialogIsdn), 1);
    EXPECT_FALSE(d.enabled(zeti::kFossilDialogIsdn));
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(run.result, zeti::kIdOk);
  // The setting was not touched by the test, so the 1 comes from what the driver reported.
  EXPECT_EQ(run.t.settings.fossil.isdn, 1);
}

TEST(FossilDialog, APortClickSearchesAgainAndStaysAfterCancel) {
  DialogRun run;
  // Three ports means 0 to 2 have a driver, so port 3 is the first without one.
  run.script.ports = 3;
  run.t.settings.fossil.isdn = 1;
  run([](TestDialog& d) {
    EXPECT_EQ(d.item_text(zeti::kFossilDialogVersion), "1.23");
    d.click(11504);  // Port 3: no driver there
    EXPECT_EQ(d.item_text(zeti::kFossilDialogIdentification), "Kein Fossiltreiber gefunden!");
    for (int item :
         {zeti::kFossilDialogRelease, zeti::kFossilDialogVersion, zeti::kFossilDialogTransmit,
          zeti::kFossilDialogReceive, zeti::kFossilDialogBaud})
      EXPECT_EQ(d.item_text(item), "") << item;
    // With no driver to decide it, the box shows the setting and the user may change it.
    EXPECT_EQ(d.check_state(zeti::kFossilDialogIsdn), 1) << "shows ISDN";
    EXPECT_TRUE(d.enabled(zeti::kFossilDialogIsdn));
    d.click(zeti::kIdCancel);
  });
  EXPECT_EQ(run.result, zeti::kIdCancel);
  // The click itself writes the port into the settings, so Cancel has nothing to undo.
  EXPECT_EQ(run.t.settings.fossil.port, 3);
  EXPECT_TRUE(run.host.boxes.empty()) << "the dialog shows no message box";
}

TEST(FossilDialog, StandardAndOkStoreTheGroups) {
  for (const uint8_t isdn : {0, 1}) {
    DialogRun run;
    run.t.settings.fossil.isdn = isdn;
    run([](TestDialog& d) {
      // These choices all differ from the standard, so a group that the button failed to reset
      // would show up below.
      d.click(11516);  // 38400
      d.click(11527);  // parity 1
      d.click(11520);  // 6 data bits
      d.click(11533);  // 1 1/2 stop bits
      d.click(zeti::kFossilDialogStandard);
      d.click(zeti::kIdOk);
    });
    EXPECT_EQ(run.result, zeti::kIdOk);
    const zeti::FossilSettings& s = run.t.settings.fossil;
    // Button 11516 stands for rate 7. Standard puts it back to 2400 without ISDN but leaves it
    // alone with ISDN.
    EXPECT_EQ(s.baud, isdn ? 7 : zeti::kBaud2400) << "the rate stays for ISDN";
    EXPECT_EQ(s.parity, zeti::kParityNone);
    // Data and stop are stored as codes: 3 means 8 data bits and 0 means one stop bit.
    EXPECT_EQ(s.data, 3);
    EXPECT_EQ(s.stop, 0);
    EXPECT_EQ(s.isdn, isdn);
  }
  // Without the standard button the clicked choices are stored as they are: 19200 as 6, O as 2, 7
  // data bits as 2 and 2 stop bits as 2.
  DialogRun run;
  run([](TestDialog& d) {
    d.click(11515);  // 19200
    d.click(11530);  // O
    d.click(11521);  // 7 data bits
    d.click(11534);  // 2 stop bits
    d.click(zeti::kFossilDialogIsdn);
    d.click(zeti::kIdOk);
  });
  const zeti::FossilSettings& s = run.t.settings.fossil;
  EXPECT_EQ((std::vector<int>{s.baud, s.parity, s.data, s.stop, s.isdn}),
            (std::vector<int>{6, 2, 2, 2, 1}));
}

TEST(FossilDialog, OpeningItReleasesTheOpenDriver) {
  DialogRun run;
  run.t.settings.line.driver = zeti::kDriverFossil;
  ASSERT_EQ(zeti::line_open(run.t), zeti::kLayer2Ly2);
  // Forgets the calls made by line_open, so the list below holds just those of the dialog.
  run.script.calls.clear();
  run([](TestDialog& d) { d.click(zeti::kIdCancel); });
  EXPECT_EQ(run.script.calls,
            (std::vector<std::string>{"release 0", "init 0", "info 0", "isdn 0", "release 0"}));
  // The dialog does not open the line again after closing.
  EXPECT_FALSE(run.t.fossil.open);
}

}  // namespace
