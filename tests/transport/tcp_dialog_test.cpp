// The TCP/IP driver's settings dialog on the test host, with the program's template.
#include <gtest/gtest.h>

#include "support/test_dialog_host.h"
#include "transport/tcp_dialog.h"
#include "ui/dialog_helpers.h"

namespace {

using zeti_test::TestDialog;
using zeti_test::TestDialogHost;

// One run of the dialog: the text typed into the two fields, and what must come out as result,
// message box and settings.
struct Case {
  const char* what;
  const char* host;
  const char* port;
  int result;               // of the dialog, after a Cancel if the Ok was refused
  const char* box;          // the message box shown, or null
  const char* stored_host;  // the settings afterwards
  uint16_t stored_port;
};

TEST(TcpDialog, OkStoresCheckedFieldsAndRefusesBadOnes) {
  // Two accepted cases reach the new settings. The refused ones expect localhost and 20000
  // afterwards, which are the defaults the dialog opened with, so a bad field must not be stored
  // even in part.
  const Case cases[] = {
      {"a host and port", "btx.example.net", "20001", zeti::kIdOk, nullptr, "btx.example.net",
       20001},
      {"an IPv6 address", "::1", "1", zeti::kIdOk, nullptr, "::1", 1},
      {"a port beyond 16 bits", "localhost", "70000", zeti::kIdCancel,
       "Die Portnummer mu\xdf zwischen 1 und 65535 liegen!", "localhost", 20000},
      {"port 0", "localhost", "0", zeti::kIdCancel,
       "Die Portnummer mu\xdf zwischen 1 und 65535 liegen!", "localhost", 20000},
      {"a blank in the host", "btx server", "20000", zeti::kIdCancel, "Ung\xfcltiger Rechnername!",
       "localhost", 20000},
      {"no host", "", "20000", zeti::kIdCancel, "Ung\xfcltiger Rechnername!", "localhost", 20000},
  };
  for (const Case& c : cases) {
    // Host, resources and settings are made anew for each case, so an accepted host or a recorded
    // box cannot leak into the next one.
    TestDialogHost host;
    zeti::ResourceFile resources;
    ASSERT_TRUE(zeti_test::load_program_resources(resources));
    zeti::TcpSettings settings;
    // The script has to be registered before dialog_run, because the modal run plays it and does
    // not return until the dialog has ended.
    host.on_modal([&](TestDialog& d) {
      EXPECT_EQ(d.item_text(zeti::kTcpDialogHost), "localhost");
      EXPECT_EQ(d.item_text(zeti::kTcpDialogPort), "20000");
      d.type(zeti::kTcpDialogHost, c.host);
      d.type(zeti::kTcpDialogPort, c.port);
      d.click(zeti::kIdOk);
      // A refused Ok leaves the dialog open. The Cancel then ends it, which is why the refused
      // cases expect kIdCancel.
      if (!d.ended()) d.click(zeti::kIdCancel);
    });
    const int result =
        zeti::dialog_run(host, resources, zeti::kTcpDialog, zeti::tcp_dialog_proc(host, settings));
    EXPECT_EQ(result, c.result) << c.what;
    if (c.box) {
      // Exactly one box: a bad field is reported once, and the Cancel that follows adds none.
      ASSERT_EQ(host.boxes.size(), 1u) << c.what;
      EXPECT_EQ(host.boxes[0].text, c.box) << c.what;
      EXPECT_EQ(host.boxes[0].caption, "TCP/IP Verbindung") << c.what;
    } else {
      EXPECT_TRUE(host.boxes.empty()) << c.what;
    }
    EXPECT_STREQ(settings.host, c.stored_host) << c.what;
    EXPECT_EQ(settings.port, c.stored_port) << c.what;
  }
}

}  // namespace
