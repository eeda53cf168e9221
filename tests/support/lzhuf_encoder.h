// An LZHUF encoder for tests and benchmarks: greedy matches found through hash chains,
// symbols coded through the same adaptive tree the decoder keeps, positions as the
// 3..8-bit code of their upper six bits and six plain bits. Also the single-member
// .lzh archive (header level 0) other programs read such a stream from.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "download/lzh_decoder.h"

namespace zeti_test {

struct LzhufEncoder {
  std::unique_ptr<zeti::LzhDecoder> tree = zeti::lzh_create({});
  std::vector<uint8_t> out;
  uint32_t acc = 0;  // bits not yet written, at the bottom
  int bits = 0;
};

// Symbol 0..255 a literal, 256..313 a match of length symbol - 253; then the tree
// is updated as the decoder updates it.
void lzhuf_put_symbol(LzhufEncoder& e, unsigned symbol);
// A match's position: the copy starts position + 1 bytes back.
void lzhuf_put_position(LzhufEncoder& e, unsigned position);
// The stream, its last byte filled with zero bits.
std::vector<uint8_t> lzhuf_finish(LzhufEncoder& e);

// The whole stream of `data`; without matches every byte is a literal.
std::vector<uint8_t> lzhuf_encode(std::span<const uint8_t> data, bool matches = true);

// A level-0 archive holding `stream` as the -lh1- member `name` of `data`.
std::vector<uint8_t> lzh_archive(const std::string& name, std::span<const uint8_t> data,
                                 std::span<const uint8_t> stream);

}  // namespace zeti_test
