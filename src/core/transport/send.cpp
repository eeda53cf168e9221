// The send operations. Text is converted into send blocks of at most 512 bytes; a
// longer text is queued in as many blocks as it needs, so no block is ever written
// beyond its capacity.
#include <new>

#include "transport/transport.h"

namespace zeti {

namespace {

// Videotex function keys on a VT100 line: INI, DCT and TER.
uint8_t vt100_key(uint8_t c) {
  switch (c) {
    case 0x13: return 0x03;
    case 0x1A: return 0x0D;
    case 0x1C: return 0x18;
    default: return c;
  }
}

// The German letters of the DOS character set as 7-bit national codes.
uint8_t vt100_national(uint8_t c) {
  switch (c) {
    case 0x81: return 0x7D;
    case 0x84: return 0x7B;
    case 0x8E: return 0x5B;
    case 0x94: return 0x7C;
    case 0x99: return 0x5C;
    case 0x9A: return 0x5D;
    case 0xE1: return 0x7E;
    default: return c;
  }
}

enum class Conversion { Vt100, Translate, None };

// Fills one block from bytes[*used...]; returns false when no block could be had.
bool queue_send_block(Transport& t, const uint8_t* bytes, size_t length, size_t& used,
                      Conversion conversion, uint8_t type, uint32_t& queued) {
  LineBlock* block = block_new(kSendBlockSize, &t.block_budget, &t.block_cache);
  if (!block) return false;
  block->type = type;
  uint8_t* out = block->data();
  uint16_t n = 0;
  while (used < length) {
    const uint8_t c = bytes[used];
    if (conversion == Conversion::Translate) {
      const SendCode code = send_code(c);
      const uint16_t need = code.prefix ? 2 : 1;
      if (n + need > kSendBlockSize) break;
      if (code.prefix) out[n++] = code.prefix;
      out[n++] = code.code;
    } else {
      if (n == kSendBlockSize) break;
      uint8_t v = c;
      if (conversion == Conversion::Vt100) {
        v = vt100_key(v);
        if (t.vt100_national) v = vt100_national(v);
      }
      out[n++] = v;
    }
    ++used;
  }
  block->position = n;
  queued += queue_append(t.send, block, &t.block_cache);
  return true;
}

uint32_t queue_text(Transport& t, const uint8_t* bytes, size_t length, Conversion conversion,
                    uint8_t type) {
  uint32_t queued = 0;
  size_t used = 0;
  while (used < length) {
    if (!queue_send_block(t, bytes, length, used, conversion, type, queued)) break;
  }
  return queued;
}

}  // namespace

uint32_t send_text(Transport& t, const uint8_t* bytes, size_t length, bool translate) {
  Conversion conversion = Conversion::None;
  if (line_datexj(t) && line_terminal_mode(t) == TerminalMode::Vt100)
    conversion = Conversion::Vt100;
  else if (translate)
    conversion = Conversion::Translate;
  return queue_text(t, bytes, length, conversion, kBlockText);
}

uint32_t send_raw(Transport& t, const uint8_t* bytes, size_t length) {
  return queue_text(t, bytes, length, Conversion::None, kBlockRaw);
}

uint16_t send_byte(Transport& t, uint8_t byte) {
  return send_bytes(t, &byte, 1);
}

uint16_t send_bytes(Transport& t, const uint8_t* bytes, size_t count) {
  if (line_online(t)) return static_cast<uint16_t>(send_text(t, bytes, count, false));
  // Offline: straight to the driver, so modem commands reach an idle line whatever the
  // queues hold.
  uint16_t written = 0;
  const LineDriver& d = t.drivers[t.driver_number];
  for (size_t i = 0; i < count; ++i) {
    alignas(LineBlock) uint8_t storage[sizeof(LineBlock) + 2];
    LineBlock* one = new (storage) LineBlock{nullptr, 0, 1, kBlockText};
    one->data()[0] = bytes[i];
    written = static_cast<uint16_t>(written + d.ops->write(t, d.self, *one));
  }
  return written;
}

uint16_t send_byte_flush(Transport& t, uint8_t byte) {
  return send_bytes_flush(t, &byte, 1);
}

uint16_t send_bytes_flush(Transport& t, const uint8_t* bytes, size_t count) {
  const uint16_t sent = send_bytes(t, bytes, count);
  layer2_transmit_step(t);
  driver_write_step(t);
  return sent;
}

}  // namespace zeti
