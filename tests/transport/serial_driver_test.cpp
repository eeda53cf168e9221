// The serial driver on a pty with the Hayes modem of the test support: the open with
// the section's line settings and its refusals, the status rules for carrier, ring,
// CTS and the transmit bits, the hang-up by DTR as a wait the poll ends, and a modem
// that is unplugged during a call (a hung-up pty drops what it held, as a USB device
// does: the bytes are read first here).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "decoder/page_ops.h"
#include "support/decoder_harness.h"
#include "support/hayes_modem.h"
#include "support/temp_dir.h"
#include "transport/transport.h"

namespace {

using zeti_test::HayesModem;

// Time stands still unless a test moves it, so a DTR wait ends exactly when the test says. The
// value is shared by the tests here; those that measure a wait set their own start.
uint64_t fake_ms = 0;
uint64_t fake_clock() {
  return fake_ms;
}

// A transport on the modem's pty without a decoder, so received bytes stay in the queues and can
// be counted. The modem is declared first and therefore outlives the transport, which holds a
// pointer to it for the modem lines.
struct SerialRig {
  HayesModem modem;
  std::unique_ptr<zeti::Transport> t = std::make_unique<zeti::Transport>();
  size_t bytes_read = 0;
  explicit SerialRig(bool modem_lines = true) {
    zeti::transport_init(*t, nullptr);
    t->settings.line.driver = zeti::kDriverComm;
    std::strcpy(t->settings.serial.device, modem.device.c_str());
    // A pty has no modem lines to ask for, so they are read from the simulated modem. With false
    // the driver keeps its own way of reading them and finds none.
    if (modem_lines) {
      t->serial.read_lines = zeti_test::hayes_modem_lines;
      t->serial.lines_context = &modem;
    }
    t->serial.now_ms = fake_clock;
  }
  uint16_t status() const { return t->status; }
  // One pump run; the bytes read from the device are counted.
  void pump() {
    // The modem goes first: what it answers can be read in the same run, but what the driver does
    // to the device in this run is seen by the modem only in the next.
    modem.poll();
    zeti::pump_line(*t);
    bytes_read += zeti::received_byte_count(*t);
  }
  // Counts the bytes left on the receive side only, in both queues, since a pump run moves them
  // from one to the other.
  size_t queued() const {
    size_t n = 0;
    for (const zeti::BlockQueue* q : {&t->received, &t->presentation})
      for (const zeti::LineBlock* b = q->head; b; b = b->next) n += b->remaining();
    return n;
  }
  // Runs the pump at least once before asking, then up to 500 times with 2 ms between runs, about
  // a second in all. This wait is real time and does not move the fake clock.
  bool pump_until(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      pump();
      if (done()) return true;
      ::poll(nullptr, 0, 2);
    }
    return false;
  }
  // Each character is a send of its own; offline that means one driver write per byte.
  void type(const std::string& s) {
    for (char c : s) zeti::send_byte(*t, static_cast<uint8_t>(c));
  }
};

// A pty keeps eight data bits and no parity whatever it is told, so the settings are
// checked as the driver makes them, and the rest on the pty.
TEST(SerialDriver, TheLineSettingsAreTheSectionsWithBothFlowControlsOff) {
  struct Case {
    uint8_t baud, parity, data, stop;
    speed_t speed;
    tcflag_t flags;  // of CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
  };
  // Data indices 0 to 3 give CS5 to CS8. Parity 1 is even, 2 adds PARODD, and 3 adds CMSPAR for
  // mark. Any stop index used here other than 0 sets CSTOPB, as 1 and 2 both show.
  const Case cases[] = {
      {3, 0, 3, 0, B2400, CS8},
      {5, 1, 2, 2, B9600, CS7 | PARENB | CSTOPB},
      {7, 2, 0, 1, B38400, CS5 | PARENB | PARODD | CSTOPB},
      {0, 3, 1, 0, B300, CS6 | PARENB | PARODD | CMSPAR},
      {8, 0, 3, 0, B1200, CS8},  // an index past the list keeps the device's rate
  };
  for (const Case& c : cases) {
    termios tio{};
    // The settings start with everything the driver must switch off, so a flag it merely left
    // alone would fail the checks.
    tio.c_iflag = IXON | IXOFF | ICRNL;
    tio.c_lflag = ICANON | ECHO | ISIG;
    tio.c_cflag = CRTSCTS | CS8 | PARENB;
    // The rate set here is the one that the row with index 8 expects to find unchanged.
    cfsetospeed(&tio, B1200);
    cfsetispeed(&tio, B1200);
    zeti::SerialSettings s;
    s.baud = c.baud, s.parity = c.parity, s.data = c.data, s.stop = c.stop;
    zeti::serial_make_raw(tio, s);
    EXPECT_EQ(cfgetospeed(&tio), c.speed) << int(c.baud);
    EXPECT_EQ(cfgetispeed(&tio), c.speed);
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.flags) << int(c.baud);
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u) << "no RTS/CTS";
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u) << "no XON/XOFF, no changes";
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD | HUPCL), tcflag_t(CLOCAL | CREAD | HUPCL))
        << "the driver watches the carrier itself; closing drops DTR";
  }
}

TEST(SerialDriver, OpensTheDeviceWithItsRateAndLayerLy2) {
  SerialRig rig;
  rig.t->settings.serial.baud = 5;
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2) << rig.t->open_error;
  EXPECT_EQ(rig.t->mode_text, "CEPT LY2");
  EXPECT_TRUE(rig.status() & zeti::kStatusDsr) << "the line is open";
  termios tio{};
  // Both ends of a pty share one set of line settings, so the master shows what the driver set on
  // its side.
  ASSERT_EQ(::tcgetattr(rig.modem.master, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B9600);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(zeti::line_wait_fd(*rig.t), rig.t->serial.fd) << "the front end watches the device";
  zeti::line_close(*rig.t);
  EXPECT_FALSE(rig.status() & zeti::kStatusDsr);
  // After closing, no descriptor is left to wait on, and -1 says so.
  EXPECT_EQ(zeti::line_wait_fd(*rig.t), -1);
}

TEST(SerialDriver, ADeviceThatCannotBeUsedIsRefusedWithItsReason) {
  zeti_test::TempDir dir;
  ASSERT_TRUE(zeti_test::write_file(dir.file("plain"), "no tty"));
  // The holder opens its modem first and keeps it open throughout, which makes the third row a
  // device already in use.
  SerialRig holder;
  ASSERT_EQ(zeti::line_open(*holder.t), zeti::kLayer2Ly2);
  struct Case {
    std::string device;
    std::string error;
  };
  const Case cases[] = {
      {dir.file("ttyNONE"),
       "Ger\xe4t nicht unterst\xfctzt! " + dir.file("ttyNONE") + " gibt es nicht."},
      {dir.file("plain"), "Ger\xe4t nicht unterst\xfctzt! " + dir.file("plain") +
                              " ist keine serielle Schnittstelle."},
      {holder.modem.device, "Schnittstelle wird bereits benutzt! " + holder.modem.device +
                                " ist von einem anderen Programm belegt."},
  };
  for (const Case& c : cases) {
    // Each row has its own transport, so a failed open cannot affect the next. A refusal must
    // leave no driver number and no open descriptor behind.
    zeti::Transport t;
    zeti::transport_init(t, nullptr);
    t.settings.line.driver = zeti::kDriverComm;
    std::strcpy(t.settings.serial.device, c.device.c_str());
    EXPECT_EQ(zeti::line_open(t), zeti::kLayer2None) << c.device;
    EXPECT_EQ(t.open_error, c.error);
    EXPECT_EQ(t.driver_number, zeti::kDriverNone);
    EXPECT_LT(t.serial.fd, 0) << "nothing stays open";
  }
  EXPECT_GE(holder.t->serial.fd, 0) << "the holder keeps its modem";
}

// The function is given the errno value directly, since missing rights or a missing port are hard
// to produce on a test machine. The literal is broken after "\xf6" because the following f is a
// hex digit and would be taken into the escape.
TEST(SerialDriver, TheMessagesNameTheReasonFromErrno) {
  EXPECT_EQ(zeti::serial_open_message(EACCES, "/dev/ttyUSB0"),
            "Ger\xe4t nicht ge\xf6"
            "ffnet! Kein Zugriff auf /dev/ttyUSB0: der Benutzer mu\xdf zur Gruppe \"dialout\" "
            "geh\xf6ren (danach neu anmelden).");
  EXPECT_EQ(
      zeti::serial_open_message(EBUSY, "/dev/ttyS1"),
      "Schnittstelle wird bereits benutzt! /dev/ttyS1 ist von einem anderen Programm belegt.");
  EXPECT_EQ(zeti::serial_open_message(ENXIO, "/dev/ttyS3"),
            "Ger\xe4t nicht unterst\xfctzt! /dev/ttyS3 gibt es nicht.");
  zeti::SerialSettings s;
  // The port counts from 1 and the device names from 0, so the default port 2 becomes ttyS1. A
  // device string, once set, is used whatever the port says.
  EXPECT_EQ(zeti::serial_device_path(s), "/dev/ttyS1") << "COM 2";
  s.port = 1;
  EXPECT_EQ(zeti::serial_device_path(s), "/dev/ttyS0");
  std::strcpy(s.device, "/dev/ttyACM0");
  EXPECT_EQ(zeti::serial_device_path(s), "/dev/ttyACM0") << "DEVICE wins";
}

// DCD is decided at the moment the carrier changes: coming on counts only if dialling is set then,
// going off always clears it. Ending the dialling afterwards does not take DCD away.
TEST(SerialDriver, TheCarrierBringsTheLineOnlineOnlyWhileDialling) {
  SerialRig rig;
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2);
  // A run before the first change gives the driver the lines at rest to compare with.
  rig.pump();
  rig.modem.carrier = true;  // a carrier change while not dialling
  rig.pump();
  EXPECT_FALSE(rig.status() & zeti::kStatusDcd) << "DCD cleared even though the carrier came on";
  // The carrier has to go off again first, because dialling with a carrier that is already on
  // would bring no change to react to.
  rig.modem.carrier = false;
  rig.pump();
  rig.t->dialling = true;
  rig.modem.carrier = true;
  rig.pump();
  EXPECT_TRUE(rig.status() & zeti::kStatusDcd);
  rig.t->dialling = false;
  rig.pump();
  EXPECT_TRUE(rig.status() & zeti::kStatusDcd) << "no change, no new DCD";
  rig.modem.carrier = false;
  rig.pump();
  EXPECT_FALSE(rig.status() & zeti::kStatusDcd);
}

// A modem whose lines the test sets itself: ring and CTS.
struct Lines {
  int value = TIOCM_DSR;
};
// The descriptor is ignored and the value comes from the context, so a test can raise a line
// simply by changing the struct.
int read_test_lines(int, void* lines) {
  return static_cast<Lines*>(lines)->value;
}

// Ring follows the change and CTS the level. Both lines stay raised over two polls, yet only CTS
// is still set after the second.
TEST(SerialDriver, ARingIsSetForOnePollAndCtsFollowsItsLine) {
  SerialRig rig;
  Lines lines;
  rig.t->serial.read_lines = read_test_lines;
  rig.t->serial.lines_context = &lines;
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2);
  rig.pump();
  lines.value |= TIOCM_RNG | TIOCM_CTS;
  rig.pump();
  EXPECT_TRUE(rig.status() & zeti::kStatusRing);
  EXPECT_TRUE(rig.status() & zeti::kStatusCts);
  rig.pump();
  EXPECT_FALSE(rig.status() & zeti::kStatusRing) << "exactly one poll";
  EXPECT_TRUE(rig.status() & zeti::kStatusCts);
  lines.value &= ~TIOCM_CTS;
  rig.pump();
  EXPECT_FALSE(rig.status() & zeti::kStatusCts);
}

TEST(SerialDriver, TheTransmitBitsShowTheWritesUntilTheFollowingPoll) {
  SerialRig rig;
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2);
  rig.pump();
  // Idle is made of two bits, and the driver clears them to show writing: one byte leaves
  // kStatusHoldingEmpty set, more bytes clear both.
  const uint16_t both = zeti::kStatusIdle;
  auto transmit = [&] { return rig.status() & both; };
  rig.type("A");  // offline: straight to the driver
  rig.pump();
  EXPECT_EQ(transmit(), zeti::kStatusHoldingEmpty) << "TXD lit, THR dark";
  // Without a new write the next poll sets the bits again, so each burst is visible for one run
  // only.
  rig.pump();
  EXPECT_EQ(transmit(), both) << "idle again";
  rig.type("AT");  // two writes of one byte before the poll
  rig.pump();
  EXPECT_EQ(transmit(), 0) << "the second lights THR too";
  rig.pump();
  // The block is passed to the driver directly, since type would turn it into five writes of one
  // byte. With the position at 0 and the limit at 5 the whole block is offered.
  const uint8_t five[] = {'A', 'T', 'Z', '\r', '\n'};
  zeti::LineBlock* block = zeti::block_new(5, nullptr, nullptr);
  std::memcpy(block->data(), five, 5);
  block->limit = 5;
  EXPECT_EQ(zeti::kSerialDriver.write(*rig.t, &rig.t->serial, *block), 5);
  // The block was never queued, so it still belongs to the test.
  zeti::block_free(block);
  rig.pump();
  EXPECT_EQ(transmit(), 0) << "five bytes light both at once";
  rig.pump();
  EXPECT_EQ(transmit(), both);
}

TEST(SerialDriver, HangUpDropsDtrAndAPollRaisesItAgainLater) {
  SerialRig rig;
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2);
  zeti::line_hang_up(*rig.t);
  rig.pump();
  EXPECT_FALSE(rig.modem.heard("DTR dropped")) << "offline: DTR is not touched";

  // A real call is set up through the modem, because the hang-up touches DTR only when the line is
  // online.
  rig.t->dialling = true;
  rig.type("ATD1234\r");
  ASSERT_TRUE(rig.pump_until([&] { return rig.status() & zeti::kStatusDcd; }));
  rig.t->dialling = false;
  // The clock is set before the hang-up, as the wait is measured from that moment.
  fake_ms = 1000;
  zeti::line_hang_up(*rig.t);
  rig.pump();
  EXPECT_TRUE(rig.modem.heard("DTR dropped"));
  EXPECT_FALSE(rig.status() & zeti::kStatusDcd) << "the modem hung up";
  // One millisecond short of the wait, DTR must still be low.
  fake_ms = 1000 + rig.t->serial.dtr_low_ms - 1;
  rig.pump();
  EXPECT_FALSE(rig.modem.heard("DTR raised")) << "not before its time";
  fake_ms = 1000 + rig.t->serial.dtr_low_ms;
  rig.pump();
  // The first run raises DTR, but the modem was polled before that; it notices the change in the
  // second.
  rig.pump();
  EXPECT_TRUE(rig.modem.heard("DTR raised"));
  // No rate was set in this test, so B2400 is the default, and it must be there again after the
  // wait.
  termios tio{};
  ASSERT_EQ(::tcgetattr(rig.modem.master, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B2400) << "the line settings are back";
}

// With no lines to read, no loss of carrier will ever be reported, so the driver clears DCD itself
// once the DTR wait is over. Until then the call still counts as connected.
TEST(SerialDriver, WithoutModemLinesTheHangUpEndsTheCallItself) {
  SerialRig rig(false);  // a plain pty: no modem lines at all
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2);
  rig.t->status |= zeti::kStatusDcd;  // as the connect script sets it on CONNECT
  fake_ms = 5000;
  zeti::line_hang_up(*rig.t);
  rig.pump();
  EXPECT_TRUE(rig.status() & zeti::kStatusDcd) << "while DTR is low";
  fake_ms += rig.t->serial.dtr_low_ms;
  rig.pump();
  EXPECT_FALSE(rig.status() & zeti::kStatusDcd);
}

TEST(SerialDriver, AModemUnpluggedDuringACallEndsItAfterTheLastBytes) {
  SerialRig rig;
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2);
  rig.t->dialling = true;
  rig.type("ATD1234\r");
  ASSERT_TRUE(rig.pump_until([&] { return rig.status() & zeti::kStatusDcd; }));
  rig.t->dialling = false;
  // The modem's answers to the dialling were counted too; from here the count covers only the 17
  // characters of the text.
  rig.bytes_read = 0;
  rig.modem.send("die letzten Bytes");
  ASSERT_TRUE(rig.pump_until([&] { return rig.bytes_read == 17; }));
  // The number is taken before the device disappears, so that the loss can be shown to remove
  // nothing already read.
  const size_t queued = rig.queued();
  ASSERT_GT(queued, 0u) << "no decoder: the bytes wait in the queues";
  rig.modem.vanish();
  ASSERT_TRUE(rig.pump_until([&] { return !(rig.status() & zeti::kStatusDcd); }));
  EXPECT_EQ(rig.queued(), queued) << "what was read stays for the decoder";
  EXPECT_EQ(rig.t->serial.failure,
            "Verbindung verloren: " + rig.modem.device + " ist nicht mehr da.");
  // The flag marks the message as new, apart from the text, which stays in place.
  EXPECT_TRUE(rig.t->serial.failure_new);
  EXPECT_LT(rig.t->serial.fd, 0);
  EXPECT_EQ(zeti::line_wait_fd(*rig.t), -1) << "nothing left to watch";
  rig.pump();
  // The whole status is compared, not single bits, so any flag left over from the lost device
  // would fail here.
  EXPECT_EQ(rig.status(), zeti::kStatusIdle) << "no DSR, no data ready: no busy loop";
  rig.type("ATZ\r");  // a write to the lost device is held, nothing breaks
  rig.pump();
  EXPECT_EQ(rig.status(), zeti::kStatusIdle);
}

// A window too busy to decode: the pump leaves the bytes with the device (and the
// modem, whose sending waits) and reads them as the decoder catches up, all in order.
TEST(SerialDriver, NothingIsLostWhileTheDecoderIsBehind) {
  SerialRig rig;
  zeti_test::DecodedPage page = zeti_test::new_page();
  rig.t->decoder = &page.d();
  // At 2000 bytes a run, more than 200000 bytes need over 100 runs, and the loop below allows
  // 2000.
  rig.t->feed_bytes_per_run = 2000;  // a busy window's share
  ASSERT_EQ(zeti::line_open(*rig.t), zeti::kLayer2Ly2);
  std::string flood;
  for (int i = 0; flood.size() < 200000; ++i) flood += "Zeile " + std::to_string(i) + "\r\n";
  flood += "ENDE";
  rig.modem.send(flood);
  EXPECT_TRUE(rig.modem.sending()) << "more than the pty holds";
  for (int i = 0; i < 2000; ++i) {
    rig.modem.poll();
    zeti::pump_line(*rig.t);
    rig.bytes_read += zeti::received_byte_count(*rig.t);
    // Having read everything is not enough: both queues must be empty as well, or the last lines
    // would not be on the page yet.
    if (rig.bytes_read == flood.size() && !rig.t->presentation.head && !rig.t->received.head) break;
  }
  EXPECT_EQ(rig.bytes_read, flood.size());
  // The text ends without a line break, so the cursor is still in the row of "ENDE", which begins
  // at column 0.
  EXPECT_EQ(zeti::read_text(page.d(), 0, page.d().st.row, 4), "ENDE") << "the last bytes, last";
}

// Names alone rule out tty1, null and the numberless ttyS. For the ttyS ports the type in the
// second directory decides as well, and 0 hides ttyS1, while ttyUSB0 and ttyACM3 are listed
// without any entry there. The by-id name comes first, then the rest in alphabetical order. Plain
// files stand in for the devices, so the list cannot depend on opening them as ports.
TEST(SerialDriver, TheDeviceListShowsSerialDevicesOnly) {
  zeti_test::TempDir dev, sys;
  for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM3", "tty1", "null", "ttyS"})
    ASSERT_TRUE(zeti_test::write_file(dev.file(name), ""));
  ASSERT_EQ(::mkdir(dev.file("serial").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(dev.file("serial/by-id").c_str(), 0700), 0);
  ASSERT_TRUE(zeti_test::write_file(dev.file("serial/by-id/usb-Modem_1234-if00"), ""));
  for (const char* name : {"ttyS0", "ttyS1"}) ASSERT_EQ(::mkdir(sys.file(name).c_str(), 0700), 0);
  ASSERT_TRUE(zeti_test::write_file(sys.file("ttyS0/type"), "4\n"));  // a 16550A
  ASSERT_TRUE(zeti_test::write_file(sys.file("ttyS1/type"), "0\n"));  // no UART behind it
  EXPECT_EQ(
      zeti::serial_devices_present(dev.path(), sys.path()),
      (std::vector<std::string>{dev.file("serial/by-id/usb-Modem_1234-if00"), dev.file("ttyACM3"),
                                dev.file("ttyS0"), dev.file("ttyUSB0")}));
}

}  // namespace
