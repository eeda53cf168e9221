// The FOSSIL functions on a Linux serial device through termios: port n is the n-th
// device of serial_devices_present (or of the list a test gives). The device is opened,
// locked and set raw as the serial driver does it (serial_device_open), by function
// 0x04, and released by 0x05. There is no ISDN extension on a plain device, so the
// line speaks LY2 unless ISDN is set by hand. The status is the device's modem lines
// (TIOCMGET), data ready from poll and the transmit bits from the output queue; a
// device without modem lines (a pty) shows DSR and CTS, never a carrier. A device
// that goes away is released at the read that finds it.
#pragma once

#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "transport/fossil_functions.h"

namespace zeti {

class FossilTermios final : public FossilFunctions {
 public:
  using DeviceList = std::function<std::vector<std::string>()>;
  // `devices`: the devices by port number; empty: serial_devices_present().
  explicit FossilTermios(DeviceList devices = {});
  ~FossilTermios() override;
  FossilTermios(const FossilTermios&) = delete;
  FossilTermios& operator=(const FossilTermios&) = delete;

  uint16_t initialise(int port) override;
  void information(int port, uint8_t* record, uint16_t size) override;
  std::string identification(int port) override;
  uint16_t isdn_query(int port) override;
  void set_line(int port, uint8_t parameters) override;
  void install_recorder(int port, MessageSizeRing* ring) override;
  uint16_t status(int port) override;
  uint16_t read(int port, uint8_t* to, uint16_t count) override;
  uint16_t write(int port, const uint8_t* from, uint16_t count) override;
  void set_dtr(int port, bool high) override;
  void release(int port) override;
  int wait_fd() const override { return fd_; }
  std::string failure() const override { return failure_; }

 private:
  DeviceList devices_;
  int fd_ = -1;
  int port_ = -1;
  std::string device_;
  std::string failure_;
  termios settings_{};
  uint8_t parameters_ = 0xA3;  // 2400 baud, 8N1 until set_line
  void close_device();
};

}  // namespace zeti
