// The transport's settings: sections LAYER1 (driver and layer 2), LOGFILE (the
// recording played by the log-file driver) and TCP (the host the TCP driver dials).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/setting_table.h"
#include "config/settings_registry.h"

namespace zeti {

// Driver numbers of LAYER1 DRIVER.
enum LineDriverNumber : uint8_t {
  kDriverNone = 0,
  kDriverComm = 1,
  kDriverFossil = 2,
  kDriverIsdnCapi = 3,
  kDriverTcp = 4,
  kDriverLogFile = 9,
  kDriverCount = 10,
};

// Layer-2 protocol numbers of LAYER1 LAYER2 (and the result of a driver's open).
enum Layer2Number : uint8_t { kLayer2None = 0, kLayer2Bih = 1, kLayer2Ly2 = 2, kLayer2Nul = 3 };

struct LineSettings {
  uint8_t driver = kDriverComm;  // DRIVER
  uint8_t layer2 = kLayer2Bih;   // LAYER2: replaced by the driver's choice at every open
  uint8_t datexj = 1;            // DATEXJ: 1 the videotex service, 0 other hosts (VT100)
};

struct LogFileSettings {
  uint16_t blocksize = 512;  // BLOCKSIZE: kept in the file, used by nothing
  uint8_t skip_dct = 1;      // SKIP_DCT: play through page ends without waiting for TER
  char filename[128] = "ZETI0001.LOG";
};

struct TcpSettings {
  char host[64] = "localhost";
  uint16_t port = 20000;
};

struct TransportSettings {
  LineSettings line;
  LogFileSettings logfile;
  TcpSettings tcp;
};

// The name of a driver number as the settings file writes it ("COMM", "TCP", ...).
std::string line_driver_name(uint8_t number);  // empty past the list

std::array<SettingDescriptor, 4> line_settings_table(LineSettings& s);
std::array<SettingDescriptor, 4> logfile_settings_table(LogFileSettings& s);
std::array<SettingDescriptor, 3> tcp_settings_table(TcpSettings& s);

// Registers LAYER1, LOGFILE and TCP bound to the record, which must outlive the
// registry.
void transport_settings_register(SettingsRegistry& registry, TransportSettings& s);

}  // namespace zeti
