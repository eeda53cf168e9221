// The FOSSIL driver over the scripted FOSSIL functions and over a pty through termios:
// the search and its messages, the layer 2 chosen with and without the ISDN
// extension, the recorder installed and removed, writes offered again, reads of at
// most 2048 bytes, the line parameter byte and the status of a closed driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/fossil_script.h"
#include "support/test_dialog_host.h"
#include "support/test_line_driver.h"
#include "transport/transport.h"

namespace {

using zeti_test::FossilScript;

// Puts the driver on a transport whose FOSSIL functions are scripted, so tests can open, pump,
// write and close a line and compare the exact calls that reach the driver. The script decides
// which ports exist, how much a write accepts and what a read finds, while the host catches the
// message boxes. Later tests swap the script for the termios functions and use a pty as the serial
// device, with the test holding the other end. The transport settings choose driver and port and
// must be in place before line_open.
struct FossilLine {
  FossilScript script;  // outlives the transport, which closes the driver last
  zeti_test::TestDialogHost host;
  zeti::Transport t;
  explicit FossilLine(uint8_t port = 0) {
    zeti::transport_init(t, nullptr);
    t.fossil.functions = &script;
    t.fossil.host = &host;
    t.settings.line.driver = zeti::kDriverFossil;
    t.settings.fossil.port = port;
  }
  // Tests remember the length of the call list and pass it here to see just what an action added.
  std::vector<std::string> calls_after(size_t from) const {
    return {script.calls.begin() + static_cast<long>(from), script.calls.end()};
  }
};

// The caller owns the block and returns it with block_free. Its position is still at the start, so
// a write begins with the first byte.
zeti::LineBlock* full_block(size_t size, char fill) {
  zeti::LineBlock* b = zeti::block_new(static_cast<uint16_t>(size));
  std::memset(b->data(), fill, size);
  return b;
}

TEST(FossilDriver, NoDriverOnThePortFailsOpenNamingThePort) {
  FossilLine line(3);
  // The script's drivers sit on ports 0 to 2, so port 3 is the first without one.
  line.script.ports = 3;
  EXPECT_EQ(zeti::line_open(line.t), zeti::kLayer2None);
  ASSERT_EQ(line.host.boxes.size(), 1u);
  EXPECT_EQ(line.host.boxes[0].text, "Kein Fossil Treiber auf Port 3!");
  EXPECT_EQ(line.host.boxes[0].caption, "FindFoss");
  EXPECT_EQ(line.host.boxes[0].style.icon, zeti::MessageBoxIcon::Error);
  // The same text is kept in the transport, with a flag telling that the user has already seen it.
  EXPECT_EQ(line.t.open_error, "Kein Fossil Treiber auf Port 3!");
  EXPECT_TRUE(line.t.open_error_shown);
  // A failed open leaves no driver selected, so the transport does not go on using a half-opened
  // one.
  EXPECT_EQ(line.t.driver_number, zeti::kDriverNone);
  EXPECT_FALSE(line.t.fossil.open);
}

// Each buffer the driver cannot get closes it with its own message.
TEST(FossilDriver, MissingMemoryIsNamedPerBuffer) {
  // The three buffers take 19, 2050 and 2050 bytes in that order. Each budget is one byte short of
  // the next need: 18 misses the first, 2068 the second and 4118 the third.
  const struct {
    int32_t budget;
    const char* text;
  } cases[] = {
      {18, "Kein DOS-Speicher f\xfcr Fossil-Info [19]!"},
      {19 + 2049, "Kein DOS-Speicher f\xfcr Fossil Empfangspuffer [2050]!"},
      {19 + 2050 + 2049, "Kein DOS-Speicher f\xfcr Fossil Sendepuffer [2050]!"},
  };
  for (const auto& c : cases) {
    FossilLine line;
    line.t.fossil.memory_budget = c.budget;
    EXPECT_EQ(zeti::line_open(line.t), zeti::kLayer2None) << c.text;
    ASSERT_EQ(line.host.boxes.size(), 1u) << c.text;
    EXPECT_EQ(line.host.boxes[0].text, c.text);
    EXPECT_EQ(line.host.boxes[0].caption, "GlobalDosAlloc");
    // The buffers obtained before the failure must be returned too, otherwise the budget would end
    // lower than it began.
    EXPECT_EQ(line.t.fossil.memory_budget, c.budget) << "every buffer given back";
  }
  FossilLine enough;
  // 4119 bytes are exactly enough for all three buffers.
  enough.t.fossil.memory_budget = 19 + 2 * 2050;
  EXPECT_EQ(zeti::line_open(enough.t), zeti::kLayer2Ly2);
  EXPECT_TRUE(enough.host.boxes.empty());
}

TEST(FossilDriver, WithoutAWindowTheSearchFailsSilently) {
  FossilLine line;
  line.script.present = false;
  // The host is still set in the transport. It is the null window argument that keeps the search
  // quiet.
  EXPECT_FALSE(zeti::fossil_search(line.t, line.t.fossil, nullptr));
  EXPECT_TRUE(line.host.boxes.empty());
  EXPECT_FALSE(line.t.open_error_shown);
}

TEST(FossilDriver, TheIsdnExtensionInstallsTheRecorderAndCloseRemovesItFirst) {
  FossilLine line(1);
  line.script.isdn = true;
  EXPECT_EQ(zeti::line_open(line.t), zeti::kLayer2Bih);
  EXPECT_EQ(line.t.settings.fossil.isdn, 1) << "the search sets ISDN";
  // The search opens the port, asks it and releases it again. Opening the line then initialises it
  // anew, sets the line byte and installs the recorder last.
  EXPECT_EQ(line.script.calls, (std::vector<std::string>{"init 1", "info 1", "isdn 1", "release 1",
                                                         "init 1", "line 1 A3", "recorder 1 on"}));
  EXPECT_EQ(line.t.mode_text, "CEPT BIH");
  // A message's size reaches the ring as it arrives.
  line.script.receive("\x01\x02\x03");
  line.script.receive(std::string(700, 'x'));
  EXPECT_EQ(line.t.ring.count, 2);
  EXPECT_EQ(line.t.ring.sizes[0], 3);
  EXPECT_EQ(line.t.ring.sizes[1], 700);
  EXPECT_EQ(line.t.ring.write_index, 2);
  const size_t before = line.script.calls.size();
  zeti::line_close(line.t);
  // The recorder goes before the release, so the driver has no way left to call into a ring that
  // is being closed.
  EXPECT_EQ(line.calls_after(before), (std::vector<std::string>{"recorder 1 off", "release 1"}));
  EXPECT_EQ(line.script.recorder, nullptr);
}

// ISDN set by hand chooses BIH, but nothing records message sizes.
TEST(FossilDriver, LayerTwoFollowsTheIsdnSetting) {
  for (const uint8_t isdn : {0, 1}) {
    FossilLine line;
    // The script reports no extension here, so the setting alone decides the layer.
    line.t.settings.fossil.isdn = isdn;
    EXPECT_EQ(zeti::line_open(line.t), isdn ? zeti::kLayer2Bih : zeti::kLayer2Ly2);
    // rfind with position 0 tests just the beginning of the call, and 0 would mean that it starts
    // with "recorder".
    for (const std::string& c : line.script.calls) EXPECT_NE(c.rfind("recorder", 0), 0u) << c;
    line.script.receive("abc");
    EXPECT_EQ(line.t.ring.count, 0);
    const size_t before = line.script.calls.size();
    zeti::line_close(line.t);
    EXPECT_EQ(line.calls_after(before), (std::vector<std::string>{"release 0"}));
  }
}

TEST(FossilDriver, AWriteOffersTheRestAgainUntilTheDriverTakesNothing) {
  FossilLine line;
  ASSERT_NE(zeti::line_open(line.t), zeti::kLayer2None);
  // The first offer takes 1000 bytes, so the remaining 1048 are offered at once. With its list
  // used up, the script takes them all.
  line.script.accept = {1000};
  zeti::LineBlock* b = full_block(2048, 'w');
  size_t before = line.script.calls.size();
  EXPECT_EQ(zeti::kFossilDriver.write(line.t, &line.t.fossil, *b), 2048);
  EXPECT_EQ(line.calls_after(before), (std::vector<std::string>{"write 0 2048", "write 0 1048"}));
  EXPECT_EQ(b->position, 2048);
  EXPECT_EQ(line.script.written, std::string(2048, 'w'));
  zeti::block_free(b);
  // A driver whose queue is full: the step returns what it has.
  line.script.accept = {300, 0};
  b = full_block(1000, 'v');
  before = line.script.calls.size();
  EXPECT_EQ(zeti::kFossilDriver.write(line.t, &line.t.fossil, *b), 300);
  EXPECT_EQ(line.calls_after(before), (std::vector<std::string>{"write 0 1000", "write 0 700"}));
  EXPECT_EQ(b->position, 300);
  zeti::block_free(b);
}

TEST(FossilDriver, AReadAsksForAtMost2048BytesAndRefreshesTheStatus) {
  FossilLine line;
  ASSERT_NE(zeti::line_open(line.t), zeti::kLayer2None);
  // 3000 bytes need two reads, 2048 and then 952, although the block has room for all of them.
  line.script.to_read = std::string(3000, 'r');
  zeti::LineBlock* b = zeti::block_new(32768);
  const int polls = line.script.polls;
  EXPECT_EQ(zeti::kFossilDriver.read(line.t, &line.t.fossil, *b), 2048);
  EXPECT_EQ(line.script.read_requests, (std::vector<uint16_t>{2048}));
  EXPECT_EQ(b->position, 2048);
  // The read itself polls once more, so the data-ready bit already tells whether another read is
  // worthwhile.
  EXPECT_EQ(line.script.polls, polls + 1);
  EXPECT_TRUE(line.t.status & zeti::kStatusDataReady) << "more is waiting";
  EXPECT_EQ(zeti::kFossilDriver.read(line.t, &line.t.fossil, *b), 952);
  EXPECT_FALSE(line.t.status & zeti::kStatusDataReady);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data()), b->position),
            std::string(3000, 'r'));
  // Near the block's end only the room left is asked for.
  b->position = 32768 - 10;
  line.script.to_read = "0123456789ABCDEF";
  EXPECT_EQ(zeti::kFossilDriver.read(line.t, &line.t.fossil, *b), 10);
  EXPECT_EQ(line.script.read_requests.back(), 10);
  zeti::block_free(b);
}

TEST(FossilDriver, AClosedDriverShowsAnEmptyTransmitterAndReadsNothing) {
  FossilLine line;
  zeti::kFossilDriver.poll_status(line.t, &line.t.fossil);
  EXPECT_EQ(line.t.status, 0x6000);
  // An old status is planted to prove that reading a closed driver replaces it, rather than
  // leaving bits from an earlier connection.
  line.t.status = 0x01B0;
  zeti::LineBlock* b = zeti::block_new(100);
  EXPECT_EQ(zeti::kFossilDriver.read(line.t, &line.t.fossil, *b), 0);
  EXPECT_EQ(line.t.status, 0x6000);
  EXPECT_EQ(zeti::kFossilDriver.write(line.t, &line.t.fossil, *b), 0);
  zeti::block_free(b);
  // Polling, reading and writing while closed must not reach the FOSSIL functions at all.
  EXPECT_TRUE(line.script.calls.empty());
}

// The driver's clock is a plain function without state of its own, so its time lives here and a
// test moves it forward by hand.
uint64_t g_now = 0;
uint64_t fake_now() {
  return g_now;
}

TEST(FossilDriver, HangUpDropsDtrOnlyOnlineAndRaisesItFromALaterPoll) {
  FossilLine line;
  line.t.fossil.now_ms = fake_now;
  ASSERT_NE(zeti::line_open(line.t), zeti::kLayer2None);
  size_t before = line.script.calls.size();
  zeti::line_hang_up(line.t);  // offline: nothing
  EXPECT_EQ(line.calls_after(before), std::vector<std::string>{});
  // Raising the carrier in the script is not enough. The transport learns of it from the next
  // pump, and until then a hang-up would count as offline.
  line.script.modem |= zeti::kStatusDcd;
  zeti::pump_line(line.t);
  ASSERT_TRUE(zeti::line_online(line.t));
  zeti::line_hang_up(line.t);
  EXPECT_EQ(line.calls_after(before), (std::vector<std::string>{"dtr 0 low"}));
  // No time has passed on the fake clock, so this poll must leave DTR low.
  zeti::pump_line(line.t);
  EXPECT_EQ(line.calls_after(before).size(), 1u);
  // The hang-up does not wait. It returns with DTR low, and a poll that finds enough time gone by
  // raises the signal again.
  g_now += 500;
  zeti::pump_line(line.t);
  EXPECT_EQ(line.calls_after(before), (std::vector<std::string>{"dtr 0 low", "dtr 0 high"}));
}

TEST(FossilDriver, TheLineParameterByte) {
  // The byte holds the rate in bits 5 to 7, parity in bits 3 and 4, stop bits in bit 2 and data
  // bits in bits 0 and 1. The rate code is the setting plus 2, modulo 8: 3 gives 5, or 0xA0, and 6
  // gives 0. With 8 data bits adding 3, 2400 N 8 1 is 0xA3.
  const struct {
    uint8_t baud, parity, data, stop, want;
  } cases[] = {
      {3, 0, 3, 0, 0xA3},  // 2400 N 8 1
      {0, 0, 3, 0, 0x43},  // 300
      {1, 0, 3, 0, 0x63},  // 600
      {2, 0, 3, 0, 0x83},  // 1200
      {4, 0, 3, 0, 0xC3},  // 4800
      {5, 0, 3, 0, 0xE3},  // 9600
      {6, 0, 3, 0, 0x03},  // 19200
      {7, 0, 3, 0, 0x23},  // 38400
      {9, 0, 3, 0, 0xA3},  // no such rate: 2400
      {3, 1, 2, 0, 0xBA},  // E, 7 data bits
      {3, 2, 0, 2, 0xAC},  // O, 5 data bits, 2 stop bits
      {3, 3, 1, 0, 0xB5},  // parity 1 sets bit 2 along
      {3, 0, 3, 1, 0xA7},  // 1.5 stop bits
  };
  for (const auto& c : cases) {
    zeti::FossilSettings s;
    s.baud = c.baud;
    s.parity = c.parity;
    s.data = c.data;
    s.stop = c.stop;
    // The values are cast to int because a uint8_t would be printed as a character.
    EXPECT_EQ(zeti::fossil_line_byte(s), c.want) << int(c.baud) << int(c.parity);
  }
  EXPECT_STREQ(zeti::fossil_baud_name(0xA3), "2400");
  EXPECT_STREQ(zeti::fossil_baud_name(0x03), "19200");
  EXPECT_STREQ(zeti::fossil_baud_name(0xE3), "9600");
}

TEST(FossilDriver, TheSettingsSectionReadsAndWritesItsKeysInOrder) {
  zeti::FossilSettings s;
  const auto table = zeti::fossil_settings_table(s);
  // Names are collected in table order, so moving an entry fails the test as surely as renaming
  // one. The section name comes first.
  std::vector<std::string> keys;
  for (const auto& d : table) keys.push_back(d.name);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"FOSSIL", "PORT", "BAUD", "PARITY", "DATA", "STOP", "ISDN"}));
  EXPECT_EQ(zeti::line_driver_name(zeti::kDriverFossil), "FOSSIL");
}

// The termios functions on a pty: port n is the n-th device of the list.
struct Pty {
  int master = -1;
  std::string slave;
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // The other side can be opened only after grantpt and unlockpt. If a step fails, slave stays
    // empty, which the tests check first. ptsname returns a shared buffer, so its text is copied.
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) slave = ::ptsname(master);
  }
  // Closing the master hangs up the slave side, which is how a test makes the device disappear.
  ~Pty() {
    if (master >= 0) ::close(master);
  }
};

bool readable(int fd) {
  // Waits up to a second, so a slow pty does not fail the test and a silent one does not block it.
  pollfd f{fd, POLLIN, 0};
  return ::poll(&f, 1, 1000) > 0;
}

TEST(FossilTermios, ThePortIsTheNthSerialDeviceOnAPty) {
  Pty pty;
  ASSERT_FALSE(pty.slave.empty());
  zeti_test::TestDialogHost host;
  // The list makes port 0 /dev/null and port 1 the pty, while port 2 lies just past the end.
  zeti::FossilTermios functions([&] { return std::vector<std::string>{"/dev/null", pty.slave}; });
  zeti::Transport t;
  zeti::transport_init(t, nullptr);
  t.fossil.functions = &functions;
  t.fossil.host = &host;
  t.settings.line.driver = zeti::kDriverFossil;
  t.settings.fossil.port = 2;  // not in the list
  EXPECT_EQ(zeti::line_open(t), zeti::kLayer2None);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Kein Fossil Treiber auf Port 2!");
  // The message box keeps to the usual sentence, but open_error also says how many devices were
  // found.
  EXPECT_NE(t.open_error.find("2 serielle"), std::string::npos) << t.open_error;
  // This device exists and can be opened, so the refusal has to come from the terminal check and
  // carries a different reason.
  t.settings.fossil.port = 0;  // /dev/null is no terminal
  EXPECT_EQ(zeti::line_open(t), zeti::kLayer2None);
  EXPECT_NE(t.open_error.find("keine serielle Schnittstelle"), std::string::npos) << t.open_error;
  EXPECT_EQ(zeti::line_wait_fd(t), -1);

  t.settings.fossil.port = 1;
  t.settings.fossil.baud = 5;  // 9600
  ASSERT_EQ(zeti::line_open(t), zeti::kLayer2Ly2) << t.open_error;
  const int fd = zeti::line_wait_fd(t);
  ASSERT_GE(fd, 0);
  termios tio{};
  // The settings are read back from the device itself, which shows that rate code 5 and 8 data
  // bits really reached it.
  ASSERT_EQ(::tcgetattr(fd, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B9600);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  const zeti::FossilInfo info = zeti::fossil_info(t.fossil);
  EXPECT_EQ(info.fossil_revision, 5);
  EXPECT_EQ(info.identification, "Zeti termios " + pty.slave);
  EXPECT_EQ(info.line_parameters, 0xA3) << "as found before the line was set";

  // A second program cannot take the device while we hold it.
  std::string error;
  termios other{};
  EXPECT_LT(zeti::serial_device_open(pty.slave, other, error), 0);

  zeti::send_bytes(t, reinterpret_cast<const uint8_t*>("ATZ\r"), 4);  // offline: straight out
  ASSERT_TRUE(readable(pty.master));
  // Zeroed and larger than the four bytes expected, so the result is terminated for the string
  // comparison.
  char got[16] = {};
  EXPECT_EQ(::read(pty.master, got, sizeof got), 4);
  EXPECT_STREQ(got, "ATZ\r");

  ASSERT_EQ(::write(pty.master, "OK\r\n", 4), 4);
  // Waits until the bytes have crossed the pty, because a pump before that would find nothing to
  // read.
  ASSERT_TRUE(readable(fd));
  zeti::pump_line(t);
  EXPECT_TRUE(t.status & zeti::kStatusDsr);
  EXPECT_EQ(t.received_byte_count, 4u);

  zeti::line_close(t);
  EXPECT_EQ(zeti::line_wait_fd(t), -1);
  // The same call failed while the line was open, so success here proves that closing gave up the
  // hold on the device.
  const int again = zeti::serial_device_open(pty.slave, other, error);
  EXPECT_GE(again, 0) << "released: " << error;
  zeti::serial_device_close(again);
}

}  // namespace

namespace {

// A device that goes away (the pty's other side closed, as a USB adapter pulled out)
// is released at the read that finds it, so that nothing keeps reporting it readable.
TEST(FossilTermios, ALostDeviceIsReleased) {
  // Held by pointer so that the master can be closed in the middle of the test.
  auto pty = std::make_unique<Pty>();
  ASSERT_FALSE(pty->slave.empty());
  // Copied because the path is still needed for the expected message after the Pty is gone.
  const std::string slave = pty->slave;
  zeti::FossilTermios functions([&] { return std::vector<std::string>{slave}; });
  zeti::Transport t;
  zeti::transport_init(t, nullptr);
  t.fossil.functions = &functions;
  t.settings.line.driver = zeti::kDriverFossil;
  ASSERT_EQ(zeti::line_open(t), zeti::kLayer2Ly2) << t.open_error;
  ASSERT_GE(zeti::line_wait_fd(t), 0);
  pty.reset();
  // Allows a few pumps for the loss to be noticed and stops as soon as there is no descriptor left
  // to wait on.
  for (int i = 0; i < 3 && zeti::line_wait_fd(t) >= 0; ++i) zeti::pump_line(t);
  EXPECT_EQ(zeti::line_wait_fd(t), -1);
  EXPECT_FALSE(t.status & zeti::kStatusDsr);
  EXPECT_EQ(functions.failure(), "Verbindung verloren: " + slave + " ist nicht mehr da.");
}

}  // namespace

namespace {

// The sizes the recorder writes cut BIH's frames exactly: a transparent frame followed
// by a text frame that is no page start comes out as two. Without the extension the
// same bytes stay one frame.
TEST(FossilDriver, TheRecordersSizesCutBihFrames) {
  for (const bool extension : {true, false}) {
    SCOPED_TRACE(extension);
    FossilLine line;
    line.script.isdn = extension;
    // Set by hand so that both runs choose BIH and differ in nothing but the recorder.
    line.t.settings.fossil.isdn = 1;
    line.script.modem |= zeti::kStatusDcd;
    ASSERT_EQ(zeti::line_open(line.t), zeti::kLayer2Bih);
    // Two messages of 5 and 3 bytes, whose first byte comes out as the block's type. With the
    // sizes known they become type 4 "xyz" and type 1 "Q". Without them the 8 bytes are one type 4
    // frame, and the second header ends up as data.
    line.script.receive(zeti_test::bytes({4, 0, 'x', 'y', 'z'}));
    line.script.receive(zeti_test::bytes({1, 0, 'Q'}));
    for (int i = 0; i < 4; ++i) zeti::pump_line(line.t);
    const auto delivered = zeti_test::typed_stream(zeti_test::queue_contents(line.t.presentation));
    if (extension)
      EXPECT_EQ(delivered, (std::vector<zeti_test::QueuedBlock>{{4, "xyz"}, {1, "Q"}}));
    else
      EXPECT_EQ(
          delivered,
          (std::vector<zeti_test::QueuedBlock>{{4, zeti_test::bytes({'x', 'y', 'z', 1, 0, 'Q'})}}));
  }
}

}  // namespace
