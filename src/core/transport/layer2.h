// The layer-2 protocols between the received and presentation queues and between the
// send and transmit queues: a table of operations per LAYER2 number. A receive step
// moves bytes of one received block into one fresh presentation block and decides
// its type; a transmit step frames bytes of one send block into one transmit block.
#pragma once

#include <cstdint>

#include "transport/line_block.h"

namespace zeti {

struct Transport;

struct Layer2Protocol {
  const char* name;
  void (*open)(Transport& t);
  void (*close)(Transport& t);
  void (*reset)(Transport& t);
  void (*receive_step)(Transport& t, LineBlock& received, LineBlock& presentation);
  void (*transmit_step)(Transport& t, LineBlock& send, LineBlock& transmit);
};

// Indexed by the LAYER2 number: NONE, BIH, LY2, NUL.
const Layer2Protocol& layer2_protocol(uint8_t number);

// The plain copies NUL consists of; the pump also falls back on them offline.
// The receive copy never writes beyond the presentation block's capacity and, on a
// videotex line in VT100 mode, stops before 0x04 or 0x1F and requests CEPT mode.
void plain_receive_copy(Transport& t, LineBlock& received, LineBlock& presentation);
// At most 128 bytes per step.
void plain_transmit_copy(Transport& t, LineBlock& send, LineBlock& transmit);

}  // namespace zeti
