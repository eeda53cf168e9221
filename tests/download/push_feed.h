// Feeding a push decoder in pieces: a sink that collects the output and the size of
// every call, and the ways of cutting an input that tests compare with the whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "download/decode_output.h"

namespace zeti_test {

struct Collected {
  std::vector<uint8_t> bytes;
  std::vector<size_t> calls;
};

inline zeti::ChunkSink collect_into(Collected& c) {
  return {[](void* context, const uint8_t* data, size_t count) {
            auto* c = static_cast<Collected*>(context);
            c->bytes.insert(c->bytes.end(), data, data + count);
            c->calls.push_back(count);
          },
          &c};
}

// The output of `input` fed in pieces ending at `cuts` (ascending) and the rest; each
// call's return value is checked against what reached the sink.
template <typename Decoder, typename Create, typename Decode>
std::vector<uint8_t> feed_pieces(Create create, Decode decode, const std::vector<uint8_t>& input,
                                 const std::vector<size_t>& cuts, bool* counts_ok = nullptr) {
  Collected c;
  std::unique_ptr<Decoder> d = create(collect_into(c));
  size_t from = 0;
  bool ok = true;
  auto piece = [&](size_t to) {
    const size_t before = c.bytes.size();
    ok &= decode(*d, input.data() + from, to - from) == c.bytes.size() - before;
    from = to;
  };
  for (size_t cut : cuts) piece(cut);
  piece(input.size());
  if (counts_ok) *counts_ok = ok;
  return c.bytes;
}

}  // namespace zeti_test
