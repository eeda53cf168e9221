// The output side the push decoders share: a 4096-byte buffer handed to a sink
// whenever it fills and at the end of every decode call. The sink gets the buffer and
// the count and must not keep the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zeti {

struct ChunkSink {
  void (*put)(void* context, const uint8_t* bytes, size_t count) = nullptr;
  void* context = nullptr;
};

constexpr size_t kDecodeChunk = 4096;

struct DecodeOutput {
  ChunkSink sink;
  uint16_t count = 0;  // bytes waiting in the buffer
  uint32_t total = 0;  // bytes output since the decoder was made
  uint8_t buffer[kDecodeChunk];
};

inline void output_flush(DecodeOutput& out) {
  if (out.count == 0) return;
  if (out.sink.put) out.sink.put(out.sink.context, out.buffer, out.count);
  out.count = 0;
}

inline void output_byte(DecodeOutput& out, uint8_t byte) {
  out.buffer[out.count++] = byte;
  ++out.total;
  if (out.count == kDecodeChunk) output_flush(out);
}

}  // namespace zeti
