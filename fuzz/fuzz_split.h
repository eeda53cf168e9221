// For the push decoder targets: the output of an input fed whole and fed in blocks
// whose sizes come from a generator seeded by the input, so both feeds are compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "download/decode_output.h"

namespace fuzz_split {

inline zeti::ChunkSink collect_into(std::vector<uint8_t>& out) {
  return {[](void* context, const uint8_t* bytes, size_t count) {
            if (count == 0 || count > zeti::kDecodeChunk) std::abort();
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), bytes, bytes + count);
          },
          &out};
}

// Decodes `data` whole, then in blocks; aborts when the outputs or the counts the
// decode calls return differ. Returns the decoder fed in blocks.
template <typename Decoder, typename Create, typename Decode>
std::unique_ptr<Decoder> compare_feeds(Create create, Decode decode, const uint8_t* data,
                                       size_t size, std::vector<uint8_t>& whole) {
  std::unique_ptr<Decoder> one = create(collect_into(whole));
  if (decode(*one, data, size) != whole.size()) std::abort();
  std::vector<uint8_t> pieces;
  std::unique_ptr<Decoder> d = create(collect_into(pieces));
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  for (size_t at = 0; at < size;) {
    seed = seed * 1103515245u + 12345u;
    const size_t block = std::min<size_t>(size - at, (seed >> 16) % 300);
    const size_t before = pieces.size();
    if (decode(*d, data + at, block) != pieces.size() - before) std::abort();
    at += block;
  }
  if (pieces != whole) std::abort();
  return d;
}

}  // namespace fuzz_split
