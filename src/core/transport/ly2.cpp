#include "transport/ly2.h"

#include <algorithm>
#include <cstring>

#include "transport/crc16.h"
#include "transport/transport.h"

namespace zeti {

using namespace ly2;

namespace {

bool state_ground(Transport& t, LineBlock& p, uint8_t b);
bool state_message(Transport& t, LineBlock& p, uint8_t b);
bool state_check(Transport& t, LineBlock& p, uint8_t b);

// DLE and the alternating character '0' or '1'.
void send_acknowledgement(Transport& t, uint8_t ack_char) {
  const uint8_t bytes[2] = {DLE, ack_char};
  send_bytes_flush(t, bytes, 2);
}

void reset_receiver(Ly2Receiver& r) {
  r.state = state_ground;
  r.ack_char = '0';
  r.transparent = false;
  r.in_block = false;
  r.error = false;
  r.overflow = false;
  r.plain_ack = false;
  r.length = 0;
  r.crc = 0;
  r.crc_left = 0;
}

void buffer_add(Ly2Receiver& r, uint8_t b) {
  if (r.length < r.buffer.size())
    r.buffer[r.length++] = b;
  else
    r.overflow = true;
}

void crc_add(Ly2Receiver& r, uint8_t b) {
  r.crc = crc16_step(r.crc, b);
}

void block_data(Ly2Receiver& r, uint8_t b) {
  crc_add(r, b);
  buffer_add(r, b);
}

// Ground: between and inside blocks. The previous byte decides escapes.
bool state_ground(Transport& t, LineBlock& p, uint8_t b) {
  Ly2Receiver& r = t.ly2;
  const bool after_dle = r.previous == DLE;
  if (r.transparent && !after_dle) {
    if (b == DLE) {
      r.previous = DLE;
    } else {
      block_data(r, b);
      r.previous = b;
    }
    return true;
  }
  switch (b) {
    case DLE:
      if (after_dle) {
        r.previous = 0;
        if (!r.in_block) {
          // A doubled DLE between blocks is text outside blocks, not the start of
          // the next block's data.
          p.data()[p.position++] = DLE;
          p.type = kBlockText;
          return false;
        }
        block_data(r, DLE);
      } else {
        r.previous = DLE;
      }
      return true;
    case EOT:
      reset_receiver(r);
      r.previous = EOT;
      return false;
    case STX:
      // After BEL the receiver is still inside a block and the STX is block data.
      if (after_dle) {
        if (r.in_block) {
          crc_add(r, DLE);
          crc_add(r, STX);
        }
        r.transparent = true;
      } else {
        if (r.in_block) crc_add(r, STX);
        r.transparent = false;
      }
      r.in_block = true;
      r.previous = STX;
      return true;
    case BEL:
    case ETB:
    case ETX:
      if (r.in_block) crc_add(r, b);
      r.plain_ack = b == BEL;
      r.crc_left = 2;
      r.received_crc = 0;
      r.state = state_check;
      r.previous = b;
      return true;
    case ENQ:
      if (after_dle) {
        send_acknowledgement(t, r.ack_char);
      } else if (r.error) {
        send_byte_flush(t, NAK);
        reset_receiver(r);
      } else {
        send_byte_flush(t, 0x00);
      }
      r.previous = ENQ;
      return true;
    case SOH:
      r.state = state_message;
      r.previous = SOH;
      return true;
    case NAK: r.previous = NAK; return false;
    default: break;
  }
  if (after_dle) {
    // An acknowledgement from the centre.
    if (b == r.ack_char) r.ack_char = r.ack_char == '0' ? '1' : '0';
    r.previous = b;
    return false;
  }
  r.previous = b;
  if (!r.in_block) {
    // Every byte outside blocks reaches the decoder in a block of its own.
    p.data()[p.position++] = b;
    p.type = kBlockText;
    return false;
  }
  block_data(r, b);
  return true;
}

// Message: the bytes after SOH, unprotected, up to ETX or EOT.
bool state_message(Transport& t, LineBlock& p, uint8_t b) {
  if (b == ETX || b == EOT) {
    t.ly2.state = state_ground;
    return false;
  }
  p.data()[p.position++] = b;
  p.type = kBlockRaw;
  return p.position < p.limit;
}

// Check: the CRC, low byte first, then the verdict on the block.
bool state_check(Transport& t, LineBlock& p, uint8_t b) {
  Ly2Receiver& r = t.ly2;
  if (r.crc_left == 2) {
    r.received_crc = b;
    r.crc_left = 1;
    return true;
  }
  r.received_crc = static_cast<uint16_t>(r.received_crc | (b << 8));
  r.crc_left = 0;
  if (r.received_crc == r.crc && !r.overflow) {
    if (r.plain_ack) {
      send_byte_flush(t, ACK);
    } else {
      r.ack_char = r.ack_char == '0' ? '1' : '0';
      r.in_block = false;
      send_acknowledgement(t, r.ack_char);
    }
    std::memcpy(p.data() + p.position, r.buffer.data(), r.length);
    p.position = static_cast<uint16_t>(p.position + r.length);
    p.type = r.transparent ? kBlockTransparent : kBlockText;
  } else {
    r.error = true;
    r.in_block = false;
    send_byte_flush(t, NAK);
  }
  r.transparent = false;
  r.overflow = false;
  r.length = 0;
  r.crc = 0;
  r.state = state_ground;
  return false;
}

// Block data, the bulk of what arrives, in one loop: from `position`, the bytes that the
// ground state would only add to the block (not DLE in transparent mode; no control
// character of the protocol otherwise). Returns where it stopped.
uint16_t take_block_data(Ly2Receiver& r, const uint8_t* data, uint16_t position, uint16_t limit) {
  constexpr uint32_t kControls = 1u << SOH | 1u << STX | 1u << ETX | 1u << EOT | 1u << ENQ |
                                 1u << BEL | 1u << DLE | 1u << NAK | 1u << ETB;
  uint16_t end = position;
  if (r.transparent) {
    const void* dle = std::memchr(data + position, DLE, limit - position);
    end = dle ? static_cast<uint16_t>(static_cast<const uint8_t*>(dle) - data) : limit;
  } else {
    while (end < limit && !(data[end] < 0x20 && (kControls >> data[end] & 1))) ++end;
  }
  if (end == position) return end;
  const size_t count = end - position;
  r.crc = crc16_update(r.crc, data + position, count);
  const size_t room = r.buffer.size() - r.length;
  std::memcpy(r.buffer.data() + r.length, data + position, std::min(count, room));
  if (count > room) r.overflow = true;
  r.length = static_cast<uint16_t>(r.length + std::min(count, room));
  r.previous = data[end - 1];
  return end;
}

}  // namespace

void ly2_reset(Transport& t) {
  reset_receiver(t.ly2);
}

void ly2_receive_step(Transport& t, LineBlock& received, LineBlock& p) {
  Ly2Receiver& r = t.ly2;
  if (!r.state) reset_receiver(r);
  // The presentation block is empty at the start of a step and a block's buffer
  // never exceeds its capacity, so every state has room for what it appends.
  const uint8_t* data = received.data();
  const Ly2State ground = state_ground;
  while (received.position < received.limit) {
    if (r.state == ground && r.in_block && r.previous != DLE) {
      received.position = take_block_data(r, data, received.position, received.limit);
      if (received.position == received.limit) return;
    }
    const uint8_t b = data[received.position++];
    if (!r.state(t, p, b)) return;
  }
}

void ly2_transmit_step(Transport&, LineBlock& send, LineBlock& transmit) {
  constexpr uint16_t kLy2TransmitMax = 32;
  const uint16_t count = std::min<uint16_t>(send.remaining(), kLy2TransmitMax);
  uint8_t* out = transmit.data() + transmit.position;
  uint16_t n = 0;
  if (send.type == kBlockRaw) out[n++] = SOH;
  std::memcpy(out + n, send.data() + send.position, count);
  n = static_cast<uint16_t>(n + count);
  if (send.type == kBlockRaw) out[n++] = ETX;
  send.position = static_cast<uint16_t>(send.position + count);
  transmit.position = static_cast<uint16_t>(transmit.position + n);
  transmit.type = send.type == kBlockRaw ? kBlockRaw : kBlockText;
}

}  // namespace zeti
