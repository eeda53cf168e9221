// The serial port's settings dialog (108) on the test host with the program's
// template: the groups and the device field show the settings, the list holds the
// devices present, "Datex-J Standard" leaves the port and the device, "Ok!" stores,
// "Abbruch" does not, and a device that is no full path is refused.
#include <gtest/gtest.h>

#include <cstring>

#include "support/test_dialog_host.h"
#include "transport/serial_dialog.h"
#include "ui/dialog_helpers.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// The settings are a member so that a test can fill them before the call and look at them
// afterwards. If loading the resources fails, the assertion leaves only this function, and the
// result stays 0.
struct DialogRun {
  TestDialogHost host;
  zeti::ResourceFile resources;
  zeti::SerialSettings settings;
  int result = 0;
  void operator()(std::function<void(TestDialog&)> user) {
    ASSERT_TRUE(zeti_test::load_program_resources(resources));
    // The user's actions are registered first, because dialog_run returns only when the dialog has
    // ended and they have to happen while it is open.
    host.on_modal(std::move(user));
    result = zeti::dialog_run(
        host, resources, zeti::kSerialDialog,
        zeti::serial_dialog_proc(host, settings, {"/dev/ttyACM0", "/dev/ttyUSB0"}));
  }
};

// The item numbers follow from the indices: port 3 is 10800 + 3, rate 6 is 10805 + 6, data 3 is
// 10814 + 3 and stop 0 is 10822 + 0. Data and stop are not set here, so they show the defaults.
// The stored device is displayed although it is not among the entries, and is not added to them.
TEST(SerialDialog, ShowsTheSettingsAndTheDevicesPresent) {
  DialogRun run;
  run.settings.port = 3;
  run.settings.baud = 6;
  run.settings.parity = 1;
  std::strcpy(run.settings.device, "/dev/pts/7");
  run([](TestDialog& d) {
    EXPECT_EQ(d.check_state(10803), 1) << "COM 3";
    EXPECT_EQ(d.check_state(10811), 1) << "19200";
    EXPECT_EQ(d.check_state(10819), 1) << "parity E";
    EXPECT_EQ(d.check_state(10817), 1) << "8 data bits";
    EXPECT_EQ(d.check_state(10822), 1) << "1 stop bit";
    EXPECT_EQ(d.item_text(zeti::kSerialDialogDevice), "/dev/pts/7");
    EXPECT_EQ(d.find(zeti::kSerialDialogDevice)->entries,
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB0"}));
    d.click(zeti::kIdCancel);
  });
  EXPECT_EQ(run.result, zeti::kIdCancel);
}

TEST(SerialDialog, OkStoresEveryGroupAndTheDeviceAndCancelNothing) {
  DialogRun run;
  run([](TestDialog& d) {
    d.click(10804);  // COM 4
    d.click(10812);  // 38400
    // The parity buttons do not follow the stored numbers as the other groups do: 10818 stores
    // kParityMark, while 10819 stands for 1.
    d.click(10818);  // parity 1
    d.click(10816);  // 7 data bits
    d.click(10824);  // 2 stop bits
    d.select(zeti::kSerialDialogDevice, 1);
    // The typed text replaces the entry chosen from the list, and the blanks around it are removed
    // before it is stored.
    d.type(zeti::kSerialDialogDevice, " /dev/ttyUSB0 ");
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(run.result, zeti::kIdOk);
  EXPECT_EQ(run.settings.port, 4);
  EXPECT_EQ(run.settings.baud, 7);
  EXPECT_EQ(run.settings.parity, zeti::kParityMark);
  EXPECT_EQ(run.settings.data, 2);
  EXPECT_EQ(run.settings.stop, 2);
  EXPECT_STREQ(run.settings.device, "/dev/ttyUSB0");

  DialogRun cancelled;
  cancelled([](TestDialog& d) {
    d.click(10801);
    d.type(zeti::kSerialDialogDevice, "/dev/ttyS0");
    d.click(zeti::kIdCancel);
  });
  EXPECT_EQ(cancelled.result, zeti::kIdCancel);
  // The port is still the default 2, so the click on COM 1 never reached the settings.
  EXPECT_EQ(cancelled.settings.port, 2);
  EXPECT_STREQ(cancelled.settings.device, "");
}

// Each group starts away from its standard value, so the values checked at the end can only come
// from the button. COM 1 is clicked first because it differs from the default port, which shows
// that the button does not reset it.
TEST(SerialDialog, TheStandardLeavesThePortAndAnEmptyDeviceMeansThePort) {
  DialogRun run;
  run.settings.baud = 0;
  run.settings.parity = 2;
  run.settings.data = 0;
  run.settings.stop = 1;
  std::strcpy(run.settings.device, "/dev/ttyUSB0");
  run([](TestDialog& d) {
    d.click(10801);
    d.click(zeti::kSerialDialogStandard);
    EXPECT_EQ(d.check_state(10801), 1) << "the port stays";
    // The button does not clear the device; the test empties the field itself, and an empty field
    // is accepted.
    d.type(zeti::kSerialDialogDevice, "");
    d.click(zeti::kIdOk);
  });
  EXPECT_EQ(run.result, zeti::kIdOk);
  EXPECT_EQ(run.settings.port, 1);
  EXPECT_EQ(run.settings.baud, zeti::kBaud2400);
  EXPECT_EQ(run.settings.parity, zeti::kParityNone);
  EXPECT_EQ(run.settings.data, 3);
  EXPECT_EQ(run.settings.stop, 0);
  EXPECT_STREQ(run.settings.device, "");
}

TEST(SerialDialog, ADeviceThatIsNoFullPathIsRefused) {
  DialogRun run;
  run([](TestDialog& d) {
    d.type(zeti::kSerialDialogDevice, "ttyUSB0");
    d.click(zeti::kIdOk);
    // A refused OK keeps the dialog open and moves the focus to the field to be corrected, so the
    // test needs Cancel to end it. Cancel does not check the device again: there is still just one
    // message box.
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(d.focused_item(), zeti::kSerialDialogDevice);
    d.click(zeti::kIdCancel);
  });
  ASSERT_EQ(run.host.boxes.size(), 1u);
  EXPECT_EQ(run.host.boxes[0].text,
            "Ung\xfcltiger Ger\xe4tename! Bitte den vollen Pfad angeben, z.B. /dev/ttyUSB0.");
  EXPECT_EQ(run.host.boxes[0].caption, "Serielle Schnittstelle");
  EXPECT_STREQ(run.settings.device, "");
}

}  // namespace
