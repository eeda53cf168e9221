#include "transport/bih.h"

#include <algorithm>
#include <cstring>

#include "transport/transport.h"

namespace zeti {

namespace {

constexpr int32_t kBihPayloadMax = 126;
// Room kept free in a presentation block: a transparent frame's end appends the
// byte in hand and up to three held bytes at once.
constexpr uint16_t kBihReserve = 4;

BihResult state_ground(BihReceiver& r, LineBlock& p, uint8_t b);
BihResult state_flag(BihReceiver& r, LineBlock& p, uint8_t b);
BihResult state_counted(BihReceiver& r, LineBlock& p, uint8_t b);
BihResult state_text(BihReceiver& r, LineBlock& p, uint8_t b);
BihResult state_transparent(BihReceiver& r, LineBlock& p, uint8_t b);

bool in_frame(const BihReceiver& r) {
  return r.state == state_counted || r.state == state_text || r.state == state_transparent;
}

void append(LineBlock& p, uint8_t b) {
  p.data()[p.position++] = b;
}

// Ground: waits for a frame type; any other byte is page data outside frames.
BihResult state_ground(BihReceiver& r, LineBlock& p, uint8_t b) {
  if (b == 1 || b == 2 || b == 4 || b == 8) {
    // A frame starts in a block of its own, so page data before it never takes on
    // the frame's type.
    if (p.position > 0) return BihResult::StopKeep;
    r.frame_type = b;
    r.state = state_flag;
    return BihResult::Next;
  }
  append(p, b);
  p.type = kBlockText;
  return BihResult::Next;
}

// Flag: the second header byte; picks how the payload ends.
BihResult state_flag(BihReceiver& r, LineBlock&, uint8_t b) {
  r.flag = b;
  r.remaining = kBihPayloadMax;
  if (r.frame_type == 1 || r.frame_type == 2) {
    r.state = state_text;
  } else if (r.flag == 1) {
    r.state = state_counted;
  } else {
    r.state = state_transparent;
    r.held_count = 0;
  }
  MessageSizeRing* ring = r.ring;
  if (ring && ring->count != 0) {
    ring->read_index = static_cast<uint16_t>((ring->read_index + 1) & 0xFF);
    r.remaining = static_cast<int32_t>(ring->sizes[ring->read_index]) - 2;
    --ring->count;
    r.state = r.remaining > 0 ? state_counted : state_ground;
  }
  return BihResult::Next;
}

BihResult end_frame(BihReceiver& r, LineBlock& p) {
  p.type = r.frame_type;
  r.state = state_ground;
  return BihResult::Stop;
}

// Counted: payload up to the remaining count.
BihResult state_counted(BihReceiver& r, LineBlock& p, uint8_t b) {
  append(p, b);
  if (--r.remaining <= 0) return end_frame(r, p);
  return BihResult::Next;
}

// Text: payload up to 126 bytes or the next frame header 1, 2 or 4.
BihResult state_text(BihReceiver& r, LineBlock& p, uint8_t b) {
  if (b == 1 || b == 2 || b == 4) {
    p.type = r.frame_type;
    r.state = state_ground;
    return BihResult::StopKeep;
  }
  return state_counted(r, p, b);
}

bool starts_text_frame(const BihReceiver& r, uint8_t b) {
  return r.held_count == 3 && r.held[0] == 0x01 && r.held[1] == 0x00 &&
         ((r.held[2] == 0x1E && b == 0x0B) || (r.held[2] == 0x1F && b == 0x2F));
}

// Whether the held bytes may still grow into 01 00 1E 0B or 01 00 1F 2F.
bool held_may_start_text_frame(const BihReceiver& r) {
  switch (r.held_count) {
    case 0: return true;
    case 1: return r.held[0] == 0x01;
    case 2: return r.held[0] == 0x01 && r.held[1] == 0x00;
    default:
      return r.held[0] == 0x01 && r.held[1] == 0x00 && (r.held[2] == 0x1E || r.held[2] == 0x1F);
  }
}

void deliver_held(BihReceiver& r, LineBlock& p, uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) append(p, r.held[i]);
  for (uint8_t i = count; i < r.held_count; ++i) r.held[i - count] = r.held[i];
  r.held_count = static_cast<uint8_t>(r.held_count - count);
}

// Transparent: payload up to 126 bytes, or until a text frame header followed by the
// start of a page shows that the frame ended three bytes ago. Bytes that may begin
// that pattern are held back until it is clear whether they do, so the pattern is
// found wherever the received data was cut.
BihResult state_transparent(BihReceiver& r, LineBlock& p, uint8_t b) {
  if (starts_text_frame(r, b)) {
    r.replay = r.held;
    r.replay_count = 3;
    r.replay_position = 0;
    r.held_count = 0;
    p.type = r.frame_type;
    r.state = state_ground;
    return BihResult::StopKeep;
  }
  if (r.held_count == 3) deliver_held(r, p, 1);
  r.held[r.held_count++] = b;
  while (!held_may_start_text_frame(r)) deliver_held(r, p, 1);
  if (--r.remaining <= 0) {
    deliver_held(r, p, r.held_count);
    return end_frame(r, p);
  }
  return BihResult::Next;
}

}  // namespace

void bih_init(BihReceiver& r, MessageSizeRing* ring) {
  r = BihReceiver{};
  r.state = state_ground;
  r.ring = ring;
}

void message_ring_put(MessageSizeRing& ring, uint16_t size) {
  ring.sizes[ring.write_index] = size;
  ring.write_index = static_cast<uint16_t>((ring.write_index + 1) & 0xFF);
  if (ring.count < 256) ++ring.count;
}

void message_ring_clear(MessageSizeRing& ring) {
  ring = MessageSizeRing{};
}

void bih_reset(Transport& t) {
  if (t.bih.ring) message_ring_clear(*t.bih.ring);
}

void bih_receive_step(Transport& t, LineBlock& received, LineBlock& p) {
  BihReceiver& r = t.bih;
  if (!r.state) bih_init(r, t.ring_present ? &t.ring : nullptr);
  const uint16_t room = static_cast<uint16_t>(p.limit - kBihReserve);
  for (;;) {
    const bool replaying = r.replay_position < r.replay_count;
    if ((!replaying && received.consumed()) || p.position >= room) {
      // A frame cut by the end of the received data keeps its type.
      if (in_frame(r) && p.position > 0) p.type = r.frame_type;
      return;
    }
    const uint8_t b = replaying ? r.replay[r.replay_position] : received.data()[received.position];
    const BihResult result = r.state(r, p, b);
    if (result != BihResult::StopKeep) {
      if (replaying)
        ++r.replay_position;
      else
        ++received.position;
    }
    if (r.replay_position == r.replay_count) r.replay_count = r.replay_position = 0;
    if (result != BihResult::Next) return;
  }
}

void bih_transmit_step(Transport&, LineBlock& send, LineBlock& transmit) {
  const uint16_t count = std::min<uint16_t>(send.remaining(), kBihPayloadMax);
  uint8_t* out = transmit.data() + transmit.position;
  out[0] = send.type;
  out[1] = 0x00;
  std::memcpy(out + 2, send.data() + send.position, count);
  send.position = static_cast<uint16_t>(send.position + count);
  transmit.position = static_cast<uint16_t>(transmit.position + count + 2);
  transmit.type = send.type;
}

}  // namespace zeti
