// Byte fixtures for the layer-2 tests: LY2 blocks with their CRC, and a transport
// set up on a test line with a chosen protocol.
#pragma once

#include <memory>
#include <string>

#include "support/test_line_driver.h"
#include "transport/crc16.h"
#include "transport/transport.h"

namespace zeti_test {

inline constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06, BEL = 0x07,
                      DLE = 0x10, NAK = 0x15, ETB = 0x17, SOH = 0x01;

inline uint16_t crc_of(const std::string& covered) {
  return zeti::crc16_update(0, reinterpret_cast<const uint8_t*>(covered.data()), covered.size());
}

inline std::string crc_bytes(uint16_t crc) {
  return std::string{static_cast<char>(crc & 0xFF), static_cast<char>(crc >> 8)};
}

inline std::string dle_doubled(const std::string& data) {
  std::string out;
  for (char c : data) {
    out += c;
    if (c == DLE) out += DLE;
  }
  return out;
}

// STX data terminator CRC; the CRC covers data and terminator, a DLE in the data is
// sent twice and counted once.
inline std::string ly2_block(const std::string& data, char terminator = ETX) {
  return std::string(1, STX) + dle_doubled(data) + terminator +
         crc_bytes(crc_of(data + terminator));
}

// DLE STX, data with DLE doubled, DLE terminator, CRC (over the data once).
inline std::string ly2_transparent(const std::string& data, char terminator = ETX) {
  std::string out = std::string{DLE, STX} + dle_doubled(data);
  out += DLE;
  out += terminator;
  return out + crc_bytes(crc_of(data + terminator));
}

// A block whose CRC is wrong.
inline std::string ly2_bad_block(const std::string& data) {
  std::string b = ly2_block(data);
  b.back() = static_cast<char>(b.back() ^ 0x55);
  return b;
}

struct Layer2Rig {
  std::unique_ptr<zeti::Transport> t = std::make_unique<zeti::Transport>();
  TestLine line;
  explicit Layer2Rig(uint8_t layer2, zeti::Decoder* decoder = nullptr) {
    test_line_open(*t, line, layer2, decoder);
  }
};

}  // namespace zeti_test
