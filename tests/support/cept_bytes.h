// Names for the CEPT control bytes, so test streams read like the protocol.
#pragma once

#include <string>

namespace zeti_test::cept {

inline const std::string APB = "\x08", APF = "\x09", APD = "\x0a", APU = "\x0b", CS = "\x0c",
                         APR = "\x0d", LS1 = "\x0e", LS0 = "\x0f", CON = "\x11", RPT = "\x12",
                         COF = "\x14", CAN = "\x18", SS2 = "\x19", SUB = "\x1a", ESC = "\x1b",
                         SS3 = "\x1d", APH = "\x1e", US = "\x1f", CSI = "\x9b";

// A single byte by value, for bytes that would run into the next literal.
inline std::string b(int value) {
  return std::string(1, static_cast<char>(value));
}

// US row column addressing, both counted from 0.
inline std::string at(int column, int row) {
  return US + b(0x41 + row) + b(0x41 + column);
}

// Serial and parallel C1 attributes (0x80 + n).
inline std::string c1(int value) {
  return b(value);
}

}  // namespace zeti_test::cept
