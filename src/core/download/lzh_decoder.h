// The LZH decoder: LZHUF, that is LZSS over a 4096-byte window with adaptive Huffman
// coding of the literals and match lengths (the method "-lh1-" of .lzh archives). A
// push decoder: its whole state, a half-read code included, survives between blocks,
// so a stream may be fed in pieces split anywhere and decodes the same. It never fails
// and does not know where its output ends; the caller stops at the announced length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "download/decode_output.h"

namespace zeti {

// LZHUF's constants: window, look-ahead, the shortest match minus one, the symbols
// (256 literals and the lengths 3..60), the tree nodes and the root.
constexpr unsigned kLzhWindow = 4096;
constexpr unsigned kLzhLookAhead = 60;
constexpr unsigned kLzhThreshold = 2;
constexpr unsigned kLzhSymbols = 256 + kLzhLookAhead - kLzhThreshold;  // 314
constexpr unsigned kLzhNodes = kLzhSymbols * 2 - 1;                    // 627
constexpr unsigned kLzhRoot = kLzhNodes - 1;                           // 626
constexpr unsigned kLzhMaxFreq = 0x8000;  // the root's count that rebuilds the tree

struct LzhDecoder;
struct LzhBits;
// A bit handler takes bits until it changes the handler or the input runs out.
using LzhBitHandler = void (*)(LzhDecoder&, LzhBits&);

struct LzhDecoder {
  DecodeOutput out;
  LzhBitHandler handler = nullptr;  // symbol, position head or position tail
  uint16_t code = 0;                // tree node of a symbol, or the bits of a position so far
  uint16_t bits_left = 0;           // bits still to read for the position
  uint16_t position_high = 0;       // upper six bits of the position, shifted left by 6
  uint16_t match_length = 0;
  uint16_t r = 0;  // next write position in the window
  uint8_t window[kLzhWindow];
  uint16_t freq[kLzhNodes + 1];            // freq[627] is the sentinel 0xFFFF
  uint16_t prnt[kLzhNodes + kLzhSymbols];  // leaves at 627 + symbol
  uint16_t son[kLzhNodes];                 // a value >= 627 is a leaf
};

// A fresh decoder writing to `sink`: the starting tree, the window of blanks up to
// 4035 and r = 4036. Null when the memory is not there.
std::unique_ptr<LzhDecoder> lzh_create(ChunkSink sink);

// Feeds `count` bytes, hands what the buffer holds to the sink and returns the bytes
// this call produced.
uint32_t lzh_decode(LzhDecoder& d, const uint8_t* input, size_t count);

// The adaptive step after symbol `s` (rebuilding first at the root's limit), and the
// rebuild itself; exposed for tests that compare the tree.
void lzh_update(LzhDecoder& d, unsigned s);
void lzh_rebuild(LzhDecoder& d);

}  // namespace zeti
