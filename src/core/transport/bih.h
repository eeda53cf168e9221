// BIH framing for ISDN lines. A frame is the frame type (1 or 2 page data, 4 or 8
// transparent data), a flag byte and at most 126 payload bytes. Drivers that know
// where each received message begins record its size in the message size ring, and
// the receiver then cuts frames exactly; without sizes it relies on the 126-byte
// limit and, in transparent frames, on the start of a text frame followed by the
// start of a page (01 00 1E 0B or 01 00 1F 2F) to find the next frame.
//
//   ground --1,2,4,8--> flag --type 1,2--> text --1,2,4 (kept)--> ground
//     |                   +--4,8 flag 1 / a recorded size--> counted --done--> ground
//     +--other: page data  +--4,8--> transparent --126 bytes / resync--> ground
#pragma once

#include <array>
#include <cstdint>

#include "transport/line_block.h"

namespace zeti {

struct Transport;

// Message sizes (frame header included) written by a driver, read by BIH.
struct MessageSizeRing {
  std::array<uint16_t, 256> sizes{};
  uint16_t write_index = 0;   // next slot to write
  uint16_t read_index = 255;  // slot last read; the reader advances before reading
  uint16_t count = 0;         // written and not yet read
};

// What a state did with the byte it was shown.
enum class BihResult : uint8_t {
  Next,      // consumed it; go on
  Stop,      // consumed it; the presentation block is complete
  StopKeep,  // left it for the next step; the presentation block is complete
};

struct BihReceiver;
using BihState = BihResult (*)(BihReceiver& r, LineBlock& presentation, uint8_t byte);

struct BihReceiver {
  BihState state = nullptr;
  MessageSizeRing* ring = nullptr;  // null: no ring, frames are cut without sizes
  uint8_t frame_type = 0;
  uint8_t flag = 0;
  int32_t remaining = 0;
  // The last three payload bytes of a transparent frame are held back until the
  // frame goes on past them, so that a resynchronisation finds them wherever the
  // received blocks were cut; they are then read again as the next frame's header.
  std::array<uint8_t, 3> held{};
  uint8_t held_count = 0;
  std::array<uint8_t, 3> replay{};
  uint8_t replay_count = 0, replay_position = 0;
};

void bih_init(BihReceiver& r, MessageSizeRing* ring);

// Records a message size (drivers that know message boundaries).
void message_ring_put(MessageSizeRing& ring, uint16_t size);
void message_ring_clear(MessageSizeRing& ring);

// Layer-2 operations.
void bih_reset(Transport& t);
void bih_receive_step(Transport& t, LineBlock& received, LineBlock& presentation);
void bih_transmit_step(Transport& t, LineBlock& send, LineBlock& transmit);

}  // namespace zeti
