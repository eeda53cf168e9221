/*
 * Binds the transport settings record to named entries in a settings registry. The table builders
 * here return descriptors, led by a section entry, that hold the addresses of fields in the record
 * passed in, so the record must stay where it is while the descriptors are in use.
 * transport_settings_register builds the tables and hands them over, taking the ISDN table from
 * its own builder. Option settings are stored as an index into a list of names separated by line
 * feeds, and line_driver_name reads the same list as the DRIVER entry.
 */
#include "transport/transport_settings.h"

#include <string_view>

namespace zeti {

namespace {

// The position in the list is the driver number, so the order must match LineDriverNumber: COMM is
// 1, TCP is 4. RES5 to RES8 hold places 5 to 8 and so keep LOGFILE at 9.
constexpr const char* kDriverNames =
    "NONE\nCOMM\nFOSSIL\nISDNCAPI\nTCP\nRES5\nRES6\nRES7\nRES8\nLOGFILE\n";
constexpr const char* kLayer2Names = "NONE\nBIH\nLY2\nNUL\n";
// Shared by COMM and FOSSIL. The default kBaud2400 is index 3 here, so a rate inserted before 2400
// would shift it.
constexpr const char* kBaudNames = "300\n600\n1200\n2400\n4800\n9600\n19200\n38400\n";

}  // namespace

std::string line_driver_name(uint8_t number) {
  std::string_view names = kDriverNames;
  // Drops one name with its line feed per step: 4 drops NONE, COMM, FOSSIL and ISDNCAPI and leaves
  // TCP in front. From 10 on the view runs empty, which ends the loop and gives an empty name.
  for (; number > 0 && !names.empty(); --number) names.remove_prefix(names.find('\n') + 1);
  return std::string(names.substr(0, names.find('\n')));
}

std::array<SettingDescriptor, 4> line_settings_table(LineSettings& s) {
  return {{
      {"LAYER1", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"DRIVER", kSettingOption, 1, 0, 0, 0xFF, &s.driver, kDriverNames},
      {"LAYER2", kSettingOption, 1, 0, 0, 0xFF, &s.layer2, kLayer2Names},
      {"DATEXJ", kSettingFlag, 1, 0, 0, 1, &s.datexj, nullptr},
  }};
}

// Defaults are indexes too: data 3 selects "8" and stop 0 selects "1". The 63 of DEVICE is one
// below the 64 bytes of the array, so a change to one needs the other.
std::array<SettingDescriptor, 7> serial_settings_table(SerialSettings& s) {
  return {{
      {"COMM", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"PORT", kSettingSigned, 1, 0, 4, 0xFF, &s.port, nullptr},
      {"BAUD", kSettingOption, 1, 0, 0, 0xFF, &s.baud, kBaudNames},
      {"PARITY", kSettingOption, 1, 0, 0, 0xFF, &s.parity, "N\nE\nO\n1\n"},
      {"DATA", kSettingOption, 1, 0, 0, 0xFF, &s.data, "5\n6\n7\n8\n"},
      {"STOP", kSettingOption, 1, 0, 0, 0xFF, &s.stop, "1\n1.5\n2\n"},
      {"DEVICE", kSettingQuotedText, 63, 0, 0, 0, s.device, nullptr},
  }};
}

std::array<SettingDescriptor, 7> fossil_settings_table(FossilSettings& s) {
  return {{
      {"FOSSIL", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"PORT", kSettingUnsigned, 1, 0, 7, 7, &s.port, nullptr},
      {"BAUD", kSettingOption, 1, 0, 0, 0xFF, &s.baud, kBaudNames},
      {"PARITY", kSettingOption, 1, 0, 0, 0xFF, &s.parity, "N\nE\nO\n1\n"},
      {"DATA", kSettingOption, 1, 0, 0, 0xFF, &s.data, "5\n6\n7\n8\n"},
      {"STOP", kSettingOption, 1, 0, 0, 0xFF, &s.stop, "1\n1.5\n2\n"},
      {"ISDN", kSettingFlag, 1, 0, 0, 1, &s.isdn, nullptr},
  }};
}

std::array<SettingDescriptor, 4> logfile_settings_table(LogFileSettings& s) {
  return {{
      {"LOGFILE", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"BLOCKSIZE", kSettingUnsigned, 2, 0, 4096, 0x1FFF, &s.blocksize, nullptr},
      {"SKIP_DCT", kSettingFlag, 1, 0, 0, 1, &s.skip_dct, nullptr},
      {"FILENAME", kSettingQuotedText, 127, 0, 0, 0, s.filename, nullptr},
  }};
}

std::array<SettingDescriptor, 3> tcp_settings_table(TcpSettings& s) {
  return {{
      {"TCP", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"HOST", kSettingQuotedText, 63, 0, 0, 0, s.host, nullptr},
      {"PORT", kSettingUnsigned, 2, 0, 65535, 0xFFFF, &s.port, nullptr},
  }};
}

void transport_settings_register(SettingsRegistry& registry, TransportSettings& s) {
  settings_register(registry, line_settings_table(s.line));
  settings_register(registry, serial_settings_table(s.serial));
  settings_register(registry, fossil_settings_table(s.fossil));
  settings_register(registry, isdn_capi_settings_table(s.capi));
  settings_register(registry, logfile_settings_table(s.logfile));
  settings_register(registry, tcp_settings_table(s.tcp));
}

}  // namespace zeti
