// LY2, the block protocol of modem lines, in the manner of binary synchronous links.
// The centre sends STX, data, a terminator (ETX, ETB or BEL), CRC low, CRC high; in
// transparent form DLE STX, data with every DLE doubled, DLE, terminator, CRC. The
// CRC-16 covers the data (a doubled DLE once) and the terminator. ETX and ETB are
// answered with the alternating acknowledgement DLE '1' / DLE '0', BEL with ACK, and
// a block after BEL continues without a new STX. SOH opens a short unprotected
// message up to ETX or EOT; EOT resets the protocol; ENQ asks for an answer.
//
//   ground --SOH--> message --ETX/EOT--> ground
//     +--ETX/ETB/BEL--> check (CRC low, CRC high) --> ground
#pragma once

#include <array>
#include <cstdint>

#include "transport/line_block.h"

namespace zeti {

struct Transport;

namespace ly2 {
constexpr uint8_t SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06,
                  BEL = 0x07, DLE = 0x10, NAK = 0x15, ETB = 0x17;
}

// A state takes one byte (always consumed); false ends the receive step.
using Ly2State = bool (*)(Transport& t, LineBlock& presentation, uint8_t byte);

// The longest block the receiver holds; a longer one is refused like a bad CRC.
constexpr uint16_t kLy2BlockMax = kPresentationBlockSize;

struct Ly2Receiver {
  Ly2State state = nullptr;
  uint8_t previous = 0;
  bool in_block = false;
  bool transparent = false;
  bool error = false;
  bool plain_ack = false;  // the block ended with BEL: answer ACK
  bool overflow = false;   // the block outgrew the buffer
  uint8_t ack_char = '0';  // toggled before each alternating acknowledgement
  uint16_t length = 0;
  uint16_t crc = 0;
  uint16_t received_crc = 0;
  uint8_t crc_left = 0;
  std::array<uint8_t, kLy2BlockMax> buffer;
};

// Layer-2 operations.
void ly2_reset(Transport& t);
void ly2_receive_step(Transport& t, LineBlock& received, LineBlock& presentation);
void ly2_transmit_step(Transport& t, LineBlock& send, LineBlock& transmit);

}  // namespace zeti
