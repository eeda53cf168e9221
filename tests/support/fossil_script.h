// A scripted FOSSIL driver for tests: answers the functions as a resident driver would
// (with or without the ISDN extension), hands out the bytes queued for reading, keeps
// what was written, can take fewer bytes than offered and records every call except
// the status polls. A message that arrives while the recorder is installed has its
// size written into the ring, as the driver's call of the recorder does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "transport/fossil_functions.h"
#include "transport/line_status.h"

namespace zeti_test {

class FossilScript final : public zeti::FossilFunctions {
 public:
  bool present = true;  // a driver serves every port
  bool isdn = false;    // it has the ISDN extension
  int ports = 8;        // ports 0 to ports-1 are served
  uint8_t fossil_revision = 5;
  uint8_t driver_revision = 123;
  uint16_t receive_size = 4096, transmit_size = 1200;
  uint8_t reported_parameters = 0xA3;  // byte 18 of the record
  std::string text =
      "Pr\xfc"
      "f-FOSSIL";
  uint16_t modem = zeti::kStatusDsr | zeti::kStatusCts;  // the modem status bits
  size_t read_max = 65535;                               // bytes per read
  std::vector<size_t> accept;  // bytes taken by the next writes, in order; then all
  std::string to_read;         // bytes still to deliver
  std::string written;         // everything taken
  std::vector<std::string> calls;
  std::vector<uint16_t> read_requests;  // the count each read asked for
  int polls = 0;
  zeti::MessageSizeRing* recorder = nullptr;
  // Called after each write with the bytes just taken (a scripted modem or centre).
  std::function<void(FossilScript&, std::string_view)> on_write;

  // A message arrives from the line.
  void receive(std::string_view message);

  uint16_t initialise(int port) override;
  void information(int port, uint8_t* record, uint16_t size) override;
  std::string identification(int port) override;
  uint16_t isdn_query(int port) override;
  void set_line(int port, uint8_t parameters) override;
  void install_recorder(int port, zeti::MessageSizeRing* ring) override;
  uint16_t status(int port) override;
  uint16_t read(int port, uint8_t* to, uint16_t count) override;
  uint16_t write(int port, const uint8_t* from, uint16_t count) override;
  void set_dtr(int port, bool high) override;
  void release(int port) override;
};

}  // namespace zeti_test
