#include "transport/fossil_termios.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "transport/line_status.h"
#include "transport/serial_driver.h"

namespace zeti {

namespace {

constexpr uint16_t kQueueSize = 4096;  // the kernel's tty buffers
constexpr uint8_t kDriverRevision = 100;

// The setting index of each rate code of bits 7 to 5.
constexpr uint8_t kBaudIndexByCode[8] = {6, 7, 0, 1, 2, 3, 4, 5};

SerialSettings line_settings(uint8_t parameters) {
  SerialSettings s;
  s.baud = kBaudIndexByCode[parameters >> 5];
  s.data = parameters & 3;
  switch (parameters >> 3 & 3) {
    case 3: s.parity = kParityEven; break;
    case 1: s.parity = kParityOdd; break;
    case 2: s.parity = kParityMark; break;  // bit 2 belongs to the parity then
    default: s.parity = kParityNone; break;
  }
  s.stop = (parameters & 4) && s.parity != kParityMark ? 2 : 0;
  return s;
}

void put_word(uint8_t* record, uint16_t size, uint16_t at, uint16_t value) {
  if (at + 1 < size) {
    record[at] = static_cast<uint8_t>(value);
    record[at + 1] = static_cast<uint8_t>(value >> 8);
  }
}

}  // namespace

FossilTermios::FossilTermios(DeviceList devices) : devices_(std::move(devices)) {}

FossilTermios::~FossilTermios() {
  close_device();
}

void FossilTermios::close_device() {
  serial_device_close(fd_);
  fd_ = -1;
  port_ = -1;
}

uint16_t FossilTermios::initialise(int port) {
  if (fd_ >= 0 && port == port_) return kFossilSignature;
  close_device();
  failure_.clear();
  const std::vector<std::string> devices = devices_ ? devices_() : serial_devices_present();
  if (port < 0 || static_cast<size_t>(port) >= devices.size()) {
    failure_ = "Es gibt nur " + std::to_string(devices.size()) + " serielle Ger\xe4te.";
    return 0;
  }
  device_ = devices[static_cast<size_t>(port)];
  fd_ = serial_device_open(device_, settings_, failure_);
  if (fd_ < 0) return 0;
  port_ = port;
  set_line(port, parameters_);
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIS, &lines);  // a device without modem lines refuses; no matter
  ::tcflush(fd_, TCIOFLUSH);
  return kFossilSignature;
}

// The standard's layout: size, revisions, identification pointer (not used here: see
// identification), buffer sizes and free space, screen size, line parameters.
void FossilTermios::information(int, uint8_t* record, uint16_t size) {
  std::memset(record, 0, size);
  put_word(record, size, 0, kFossilInfoSize);
  if (size > 3) {
    record[2] = 5;
    record[3] = kDriverRevision;
  }
  put_word(record, size, 8, kQueueSize);
  put_word(record, size, 10, kQueueSize);
  put_word(record, size, 12, kQueueSize);
  put_word(record, size, 14, kQueueSize);
  if (size > 18) record[18] = parameters_;
}

std::string FossilTermios::identification(int) {
  return "Zeti termios " + device_;
}

uint16_t FossilTermios::isdn_query(int) {
  return 0;
}

void FossilTermios::set_line(int, uint8_t parameters) {
  parameters_ = parameters;
  if (fd_ < 0) return;
  serial_make_raw(settings_, line_settings(parameters));
  ::tcsetattr(fd_, TCSANOW, &settings_);
}

void FossilTermios::install_recorder(int, MessageSizeRing*) {}

uint16_t FossilTermios::status(int) {
  if (fd_ < 0) return kStatusIdle;
  uint16_t s = kStatusDsr | kStatusCts;
  int lines = 0;
  if (::ioctl(fd_, TIOCMGET, &lines) == 0) {
    s = 0;
    if (lines & TIOCM_CAR) s |= kStatusDcd;
    if (lines & TIOCM_RNG) s |= kStatusRing;
    if (lines & TIOCM_DSR) s |= kStatusDsr;
    if (lines & TIOCM_CTS) s |= kStatusCts;
  }
  int queued = 0;
  if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued == 0) s |= kStatusIdle;
  // A hang-up shows as data too: the read finds it and lets the device go.
  pollfd f{fd_, POLLIN, 0};
  if (::poll(&f, 1, 0) > 0 && (f.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
    s |= kStatusDataReady;
  return s;
}

uint16_t FossilTermios::read(int, uint8_t* to, uint16_t count) {
  if (fd_ < 0) return 0;
  const ssize_t got = ::read(fd_, to, count);
  if (got > 0) return static_cast<uint16_t>(got);
  // The device went away (unplugged, a hung-up tty): released, so that nothing keeps
  // reporting it readable; the status then shows the line closed.
  if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    failure_ = "Verbindung verloren: " + device_ + " ist nicht mehr da.";
    close_device();
  }
  return 0;
}

uint16_t FossilTermios::write(int, const uint8_t* from, uint16_t count) {
  if (fd_ < 0) return 0;
  const ssize_t sent = ::write(fd_, from, count);
  return sent > 0 ? static_cast<uint16_t>(sent) : 0;
}

// DTR by TIOCMBIC/TIOCMBIS and by the rate 0, which reaches devices without the
// modem-line calls too.
void FossilTermios::set_dtr(int, bool high) {
  if (fd_ < 0) return;
  int dtr = TIOCM_DTR;
  if (high) {
    ::tcsetattr(fd_, TCSANOW, &settings_);
    ::ioctl(fd_, TIOCMBIS, &dtr);
  } else {
    ::ioctl(fd_, TIOCMBIC, &dtr);
    termios hang = settings_;
    cfsetospeed(&hang, B0);
    cfsetispeed(&hang, B0);
    ::tcsetattr(fd_, TCSANOW, &hang);
  }
}

void FossilTermios::release(int) {
  close_device();
}

}  // namespace zeti
