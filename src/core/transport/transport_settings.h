// The transport's settings: sections LAYER1 (driver and layer 2), COMM (the serial
// port), FOSSIL (the FOSSIL driver's port and line), ISDNCAPI (isdn_capi_settings.h), LOGFILE
// (the recording played by the log-file driver) and TCP (the host the TCP driver dials).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/setting_table.h"
#include "config/settings_registry.h"
#include "transport/isdn_capi_settings.h"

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

// Option indexes of COMM.
enum SerialBaud : uint8_t { kBaud2400 = 3, kBaudCount = 8 };
enum SerialParity : uint8_t { kParityNone = 0, kParityEven, kParityOdd, kParityMark };

struct SerialSettings {
  int8_t port = 2;               // PORT: COM n, the device /dev/ttyS(n-1)
  uint8_t baud = kBaud2400;      // BAUD: 300 ... 38400
  uint8_t parity = kParityNone;  // PARITY: N E O 1
  uint8_t data = 3;              // DATA: 5 6 7 8
  uint8_t stop = 0;              // STOP: 1 1.5 2
  char device[64] = "";          // DEVICE: any other device; wins over PORT when set
};

struct FossilSettings {
  uint8_t port = 0;              // PORT: the FOSSIL port number, 0 to 7
  uint8_t baud = kBaud2400;      // BAUD: as COMM
  uint8_t parity = kParityNone;  // PARITY
  uint8_t data = 3;              // DATA
  uint8_t stop = 0;              // STOP
  uint8_t isdn = 0;              // ISDN: BIH when set, LY2 when clear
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
  SerialSettings serial;
  FossilSettings fossil;
  LogFileSettings logfile;
  TcpSettings tcp;
  IsdnCapiSettings capi;
};

// The name of a driver number as the settings file writes it ("COMM", "TCP", ...).
std::string line_driver_name(uint8_t number);  // empty past the list

std::array<SettingDescriptor, 4> line_settings_table(LineSettings& s);
std::array<SettingDescriptor, 7> serial_settings_table(SerialSettings& s);
std::array<SettingDescriptor, 7> fossil_settings_table(FossilSettings& s);
std::array<SettingDescriptor, 4> logfile_settings_table(LogFileSettings& s);
std::array<SettingDescriptor, 3> tcp_settings_table(TcpSettings& s);

// Registers LAYER1, COMM, FOSSIL, ISDNCAPI, LOGFILE and TCP bound to the record, which must outlive
// the registry.
void transport_settings_register(SettingsRegistry& registry, TransportSettings& s);

}  // namespace zeti
