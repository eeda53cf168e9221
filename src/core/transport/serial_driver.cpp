#include "transport/serial_driver.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "transport/line_clock.h"
#include "transport/transport.h"

namespace zeti {

namespace {

// A read takes at most what the port's receive queue held (the pump's blocks fit it).
constexpr uint16_t kSerialReadMax = 2048;

constexpr speed_t kSpeeds[kBaudCount] = {B300, B600, B1200, B2400, B4800, B9600, B19200, B38400};
constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};

int system_lines(int fd, void*) {
  int lines = 0;
  return ::ioctl(fd, TIOCMGET, &lines) == 0 ? lines : -1;
}

int read_lines(const SerialPort& p) {
  return p.read_lines ? p.read_lines(p.fd, p.lines_context) : system_lines(p.fd, nullptr);
}

bool read_counters(const SerialPort& p, SerialCounters& c) {
  if (p.read_lines) return false;  // a simulated modem keeps no counters
  serial_icounter_struct ic{};
  if (::ioctl(p.fd, TIOCGICOUNT, &ic) != 0) return false;
  c = {ic.cts, ic.dsr, ic.rng, ic.dcd, ic.frame, ic.overrun, ic.parity, ic.brk, ic.buf_overrun};
  return true;
}

void close_port(SerialPort& p) {
  serial_device_close(p.fd);
  p.fd = -1;
  p.dtr_low = false;
  p.lines = -1;
  p.counters_known = false;
}

// An open that fails: the German reason for the shell's message, the port closed.
uint8_t refuse(Transport& t, SerialPort& p, const std::string& text) {
  t.open_error = text;
  close_port(p);
  return kLayer2None;
}

}  // namespace

void serial_make_raw(termios& tio, const SerialSettings& s) {
  // The kernel neither checks parity (the byte arrives unchanged, the error in the
  // counters) nor hangs up on a lost carrier (CLOCAL): the driver looks at both itself.
  tio.c_iflag = 0;
  tio.c_oflag = 0;
  tio.c_lflag = 0;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio.c_cflag |= CREAD | CLOCAL | HUPCL | kSizes[s.data & 3];
  if (s.parity == kParityEven) tio.c_cflag |= PARENB;
  if (s.parity == kParityOdd) tio.c_cflag |= PARENB | PARODD;
  if (s.parity == kParityMark) tio.c_cflag |= PARENB | PARODD | CMSPAR;
  if (s.stop != 0) tio.c_cflag |= CSTOPB;  // 1.5 with five data bits, else 2
  tio.c_cc[VMIN] = 1;  // with O_NONBLOCK: EAGAIN for no data, 0 only after a hang-up
  tio.c_cc[VTIME] = 0;
  if (s.baud < kBaudCount) {
    cfsetispeed(&tio, kSpeeds[s.baud]);
    cfsetospeed(&tio, kSpeeds[s.baud]);
  }
}

int serial_device_open(const std::string& device, termios& tio, std::string& error) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int failed = fd < 0 ? errno : 0;
  if (!failed && !::isatty(fd)) failed = ENOTTY;
  // Another program of ours, or one that locks the same way, holds the modem.
  if (!failed && ::flock(fd, LOCK_EX | LOCK_NB) != 0) failed = errno == EWOULDBLOCK ? EBUSY : errno;
  if (failed) {
    error = serial_open_message(failed, device);
  } else if (::tcgetattr(fd, &tio) != 0) {
    error = "GetCommState: " + serial_open_message(errno, device);
    failed = 1;
  }
  if (failed) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  ::ioctl(fd, TIOCEXCL);  // no further opens while we hold it
  return fd;
}

void serial_device_close(int fd) {
  if (fd < 0) return;
  ::ioctl(fd, TIOCNXCL);
  ::close(fd);  // HUPCL drops DTR; the lock goes with the descriptor
}

namespace {

uint8_t serial_open(Transport& t, void* self) {
  auto& p = *static_cast<SerialPort*>(self);
  close_port(p);
  p.device = serial_device_path(t.settings.serial);
  p.transmit_bits = kStatusIdle;
  p.failure.clear();
  p.failure_new = false;
  if (p.device.empty()) return refuse(t, p, serial_open_message(ENODEV, "COM0"));
  std::string error;
  termios tio{};
  p.fd = serial_device_open(p.device, tio, error);
  if (p.fd < 0) return refuse(t, p, error);
  serial_make_raw(tio, t.settings.serial);
  if (::tcsetattr(p.fd, TCSANOW, &tio) != 0)
    return refuse(t, p, "SetCommState: " + serial_open_message(errno, p.device));
  p.settings = tio;
  int dtr = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(p.fd, TIOCMBIS, &dtr);  // a device without modem lines refuses; no matter
  ::tcflush(p.fd, TCIOFLUSH);
  p.lines = read_lines(p);
  p.counters_known = read_counters(p, p.counters);
  t.status = static_cast<uint16_t>(t.status | kStatusDsr);
  return kLayer2Ly2;
}

bool serial_close(Transport& t, void* self) {
  auto& p = *static_cast<SerialPort*>(self);
  close_port(p);
  t.status = static_cast<uint16_t>(t.status & ~kStatusDsr);
  return true;
}

// DTR by TIOCMBIC/TIOCMBIS and by the rate 0, the POSIX way of hanging up, which
// reaches devices without the modem-line calls too.
void dtr_set(SerialPort& p, bool on) {
  int dtr = TIOCM_DTR;
  if (on) {
    ::tcsetattr(p.fd, TCSANOW, &p.settings);
    ::ioctl(p.fd, TIOCMBIS, &dtr);
  } else {
    ::ioctl(p.fd, TIOCMBIC, &dtr);
    termios hang = p.settings;
    cfsetospeed(&hang, B0);
    cfsetispeed(&hang, B0);
    ::tcsetattr(p.fd, TCSANOW, &hang);
  }
}

// Only while online: DTR drops now and rises again at a later poll.
bool serial_hang_up(Transport& t, void* self) {
  auto& p = *static_cast<SerialPort*>(self);
  if (p.fd < 0 || !line_online(t) || p.dtr_low) return true;
  dtr_set(p, false);
  p.dtr_low = true;
  p.dtr_raise_ms = line_clock_ms(p.now_ms) + p.dtr_low_ms;
  return true;
}

// The device went away during use: closed, and the user told why. The next poll
// takes the line offline, so the pump reports the change.
void lose_device(SerialPort& p, int error) {
  const bool vanished = error == 0 || error == EIO || error == ENXIO || error == ENODEV;
  close_port(p);
  p.failure =
      "Verbindung verloren: " + p.device +
      (vanished ? " ist nicht mehr da." : " meldet den Fehler " + std::to_string(error) + ".");
  p.failure_new = true;
}

// What changed on the lines and counters since the previous poll.
void poll_lines(Transport& t, SerialPort& p) {
  const int lines = read_lines(p);
  SerialCounters c;
  const bool counted = p.counters_known && read_counters(p, c);
  const bool known = lines >= 0 && p.lines >= 0;
  const int flipped = known ? (lines ^ p.lines) : 0;
  const bool cts_changed = (flipped & TIOCM_CTS) || (counted && c.cts != p.counters.cts);
  const bool dcd_changed = (flipped & TIOCM_CAR) || (counted && c.dcd != p.counters.dcd);
  const bool ring = (known && (lines & TIOCM_RNG) && !(p.lines & TIOCM_RNG)) ||
                    (counted && c.ring != p.counters.ring);
  uint16_t s = t.status;
  if (cts_changed)
    s = static_cast<uint16_t>((lines & TIOCM_CTS) ? s | kStatusCts : s & ~kStatusCts);
  s = static_cast<uint16_t>(ring ? s | kStatusRing : s & ~kStatusRing);
  if (dcd_changed) s = static_cast<uint16_t>(t.dialling ? s | kStatusDcd : s & ~kStatusDcd);
  if (counted) {
    if (c.brk != p.counters.brk) s |= kStatusBreak;
    if (c.frame != p.counters.frame) s |= kStatusFraming;
    if (c.overrun != p.counters.overrun || c.buffer_overrun != p.counters.buffer_overrun)
      s |= kStatusOverrun;
    if (c.parity != p.counters.parity) s |= kStatusParity;
    p.counters = c;
  }
  t.status = s;
  if (lines >= 0) p.lines = lines;
}

void serial_poll(Transport& t, void* self) {
  auto& p = *static_cast<SerialPort*>(self);
  if (p.fd < 0) {
    t.status = p.transmit_bits;
    p.transmit_bits = kStatusIdle;
    return;
  }
  t.status = static_cast<uint16_t>((t.status & 0x00FF) | (p.transmit_bits & 0xFF00));
  if (p.dtr_low && line_clock_ms(p.now_ms) >= p.dtr_raise_ms) {
    dtr_set(p, true);
    p.dtr_low = false;
    // Without modem lines the carrier cannot be seen to fall: the modem hung up.
    if (p.lines < 0) t.status = static_cast<uint16_t>(t.status & ~kStatusDcd);
  }
  poll_lines(t, p);
  pollfd f{p.fd, POLLIN, 0};
  if (::poll(&f, 1, 0) > 0 && (f.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
    t.status |= kStatusDataReady;  // a hang-up is found by the read, after the data
  else
    t.status = static_cast<uint16_t>(t.status & ~kStatusDataReady);
  p.transmit_bits = kStatusIdle;
}

uint16_t serial_read(Transport& t, void* self, LineBlock& block) {
  auto& p = *static_cast<SerialPort*>(self);
  if (p.fd < 0) {
    t.status = static_cast<uint16_t>(t.status & ~kStatusDataReady);
    return 0;
  }
  const size_t room = std::min<size_t>(block.limit - block.position, kSerialReadMax);
  const ssize_t got = ::read(p.fd, block.data() + block.position, room);
  if (got > 0) {
    block.position = static_cast<uint16_t>(block.position + got);
    return static_cast<uint16_t>(got);
  }
  if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
    lose_device(p, got == 0 ? 0 : errno);
  t.status = static_cast<uint16_t>(t.status & ~kStatusDataReady);
  return 0;
}

uint16_t serial_write(Transport&, void* self, LineBlock& block) {
  auto& p = *static_cast<SerialPort*>(self);
  if (p.fd < 0) return 0;  // nothing accepted: the bytes wait for the next open
  const ssize_t sent = ::write(p.fd, block.data() + block.position, block.remaining());
  if (sent < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) lose_device(p, errno);
    return 0;
  }
  if (sent > 0) {
    if (p.transmit_bits & kStatusTransmitterEmpty)
      p.transmit_bits = static_cast<uint16_t>(p.transmit_bits & ~kStatusTransmitterEmpty);
    else
      p.transmit_bits = static_cast<uint16_t>(p.transmit_bits & ~kStatusHoldingEmpty);
    if (sent > 1) p.transmit_bits = static_cast<uint16_t>(p.transmit_bits & ~kStatusHoldingEmpty);
  }
  block.position = static_cast<uint16_t>(block.position + sent);
  return static_cast<uint16_t>(sent);
}

bool name_starts(const std::string& name, const char* prefix) {
  return name.rfind(prefix, 0) == 0 && name.size() > std::char_traits<char>::length(prefix);
}

std::vector<std::string> directory_names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(d);
  }
  return names;
}

// A ttyS device has a UART behind it when its type is not 0 (unknown).
bool uart_present(const std::string& sys_class_tty, const std::string& name) {
  std::ifstream type(sys_class_tty + "/" + name + "/type");
  int value = 0;
  return type >> value && value != 0;
}

}  // namespace

std::string serial_device_path(const SerialSettings& s) {
  if (s.device[0]) return s.device;
  if (s.port <= 0) return {};
  return "/dev/ttyS" + std::to_string(s.port - 1);
}

std::string serial_open_message(int error, const std::string& device) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return "Ger\xe4t nicht unterst\xfctzt! " + device + " gibt es nicht.";
    case ENOTTY:
      return "Ger\xe4t nicht unterst\xfctzt! " + device + " ist keine serielle Schnittstelle.";
    case EACCES:
    case EPERM:
      return "Ger\xe4t nicht ge\xf6"
             "ffnet! Kein Zugriff auf " +
             device +
             ": der Benutzer mu\xdf zur Gruppe \"dialout\" geh\xf6ren (danach neu anmelden).";
    case EBUSY:
    case EWOULDBLOCK:
      return "Schnittstelle wird bereits benutzt! " + device +
             " ist von einem anderen Programm belegt.";
    case EIO: return "Hardware ist blockiert! " + device + " meldet einen Ein-/Ausgabefehler.";
    case EINVAL:
      return "Baudrate nicht unterst\xfctzt! " + device + " nimmt die Einstellung nicht an.";
    case ENOMEM: return "Kein Speicher f\xfcr Sende/Empfangspuffer!";
    default:
      return "Ger\xe4t nicht ge\xf6"
             "ffnet! " +
             device + ": Fehler " + std::to_string(error) + ".";
  }
}

std::vector<std::string> serial_devices_present(const std::string& dev,
                                                const std::string& sys_class_tty) {
  std::vector<std::string> found;
  for (const std::string& name : directory_names(dev)) {
    if ((name_starts(name, "ttyS") && uart_present(sys_class_tty, name)) ||
        name_starts(name, "ttyUSB") || name_starts(name, "ttyACM"))
      found.push_back(dev + "/" + name);
  }
  for (const std::string& name : directory_names(dev + "/serial/by-id"))
    found.push_back(dev + "/serial/by-id/" + name);
  std::sort(found.begin(), found.end());
  return found;
}

const LineDriverOps kSerialDriver = {"COMM",      serial_open, serial_close, serial_hang_up,
                                     serial_poll, serial_read, serial_write};

}  // namespace zeti
