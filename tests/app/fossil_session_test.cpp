// A whole call over the FOSSIL driver as a user has it: the driver chosen in its
// settings dialog (command 20019), the modem initialisation, F2 dialling, "CONNECT",
// the centre's page in one LY2 block (no clearing reset, a redefined colour, the
// footer in the last cell of row 24, "press #"), and the hang-up by DTR. The FOSSIL
// functions are the scripted ones, acting as the modem on the port.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../transport/layer2_fixtures.h"
#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/cept_bytes.h"
#include "support/fossil_script.h"
#include "support/recording_main_window.h"
#include "support/shell_keys.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

namespace cept = zeti_test::cept;
using zeti_test::FossilScript;

std::string row(const zeti::Zeti& z, int r) {
  return zeti::read_text(*z.decoder, 0, r, 40);
}

std::string centre_page() {
  std::string p = cept::US + "\x26\x31\x36" + "\x7f\x40";  // colour 16: a yellow
  p += cept::at(0, 0) + "Fossil-Zentrale";
  p += cept::at(1, 10) + "Willkommen am Port 1";
  p += cept::at(25, 23) + "Weiter mit #  ";
  p += cept::at(39, 23) + ">";
  return p + cept::SUB;
}

// The modem behind the port: "OK" to every command, "CONNECT 2400" and the carrier
// to a dial, the carrier gone when DTR drops; online it hears the terminal's bytes.
struct Modem {
  FossilScript& port;
  std::string line, heard;
  std::vector<std::string> events;
  explicit Modem(FossilScript& p) : port(p) {
    port.on_write = [this](FossilScript&, std::string_view bytes) { take(bytes); };
  }
  bool online() const { return port.modem & zeti::kStatusDcd; }
  void take(std::string_view bytes) {
    if (online()) {
      heard += bytes;
      return;
    }
    for (char c : bytes) {
      if (c != '\r') {
        line += c;
        continue;
      }
      events.push_back(line);
      if (line.rfind("ATD", 0) == 0) {
        port.receive("\r\nCONNECT 2400\r\n");
        port.modem |= zeti::kStatusDcd;
      } else if (line.rfind("AT", 0) == 0) {
        port.receive("\r\nOK\r\n");
      }
      line.clear();
    }
  }
  void poll() {
    if (!port.calls.empty() && port.calls.back() == "dtr 1 low" && online()) {
      port.modem &= static_cast<uint16_t>(~zeti::kStatusDcd);
      events.push_back("DTR hang-up");
    }
  }
};

class FossilSession : public ::testing::Test {
 protected:
  zeti_test::TempDir home;
  FossilScript script;
  Modem modem{script};
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;

  void SetUp() override {
    const std::string ini =
        "[LAYER1]\r\nDRIVER=COMM\r\nDATEXJ=TRUE\r\n\r\n[COMM]\r\nPORT=0\r\n\r\n[MODEM]\r\n"
        "INIT1=\"ATZ\",CR\r\nDIALPREFIX=\"ATDT\"\r\nDIALSUFFIX=CR\r\nHANGUPDTR=TRUE\r\n";
    ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
    z.transport.fossil.functions = &script;
    z.window = &window;
    z.dialogs = &dialogs;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
  }
  void TearDown() override { zeti::zeti_stop(z); }

  template <typename Done>
  bool run_until(Done done) {
    for (int i = 0; i < 10000 / 5; ++i) {
      modem.poll();
      zeti::zeti_tick(z);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_F(FossilSession, ChosenInItsDialogItDialsShowsAPageAndHangsUp) {
  EXPECT_TRUE(window.checked[20009]);
  EXPECT_TRUE(window.enabled[20019]) << "the FOSSIL item works";
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    d.click(11502);  // Port 1
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20019);
  EXPECT_EQ(z.transport.settings.line.driver, zeti::kDriverFossil);
  EXPECT_TRUE(window.checked[20019]);
  EXPECT_FALSE(window.checked[20009]);
  EXPECT_TRUE(z.transport.fossil.open);
  EXPECT_EQ(z.transport.mode_text, "CEPT LY2");
  EXPECT_EQ(script.calls.back(), "line 1 A3");

  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  EXPECT_EQ(modem.events, (std::vector<std::string>{"ATZ"}));
  zeti_test::press_key(z, 113);  // F2
  ASSERT_TRUE(run_until([&] { return z.shell.online; }));
  EXPECT_EQ(modem.events.back(), "ATDT01910");
  script.receive(zeti_test::ly2_block(centre_page()));
  ASSERT_TRUE(run_until([&] { return row(z, 23).substr(25) == "Weiter mit #  >"; })) << row(z, 23);
  EXPECT_EQ(row(z, 0).substr(0, 15), "Fossil-Zentrale");
  EXPECT_NE(row(z, 10).find("Willkommen am Port 1"), std::string::npos) << row(z, 10);
  ASSERT_TRUE(run_until([&] { return modem.heard.find(zeti_test::DLE) != std::string::npos; }));
  EXPECT_EQ(modem.heard.substr(modem.heard.find(zeti_test::DLE), 2),
            std::string(1, zeti_test::DLE) + "1")
      << "the block acknowledged";

  zeti_test::press_key(z, 113, true);  // Shift+F2
  ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  EXPECT_EQ(modem.events.back(), "DTR hang-up");
  EXPECT_EQ(window.messages.back(), "OFFLINE");
  ASSERT_TRUE(run_until([&] { return script.calls.back() == "dtr 1 high"; }));
  zeti::zeti_command(z, 20019);  // the dialog again, cancelled: the port is released
  EXPECT_EQ(script.calls.back(), "release 1");
  EXPECT_FALSE(z.transport.fossil.open);
}

}  // namespace
