// The RPT decoder: a run-length expansion built on the videotex repeat control RPT
// (0x12). A byte x followed by RPT and n (above 0x20) yields n - 0x20 + 1 copies of x;
// RPT RPT yields one 0x12; RPT and a byte 0x00..0x20 yields nothing. A push decoder:
// blocks are fed as they arrive and a block may end right after the RPT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "download/decode_output.h"

namespace zeti {

struct RptDecoder;
using RptStateFn = void (*)(RptDecoder&, uint8_t);

struct RptDecoder {
  DecodeOutput out;
  uint8_t last = 0;  // the last byte output, the one a repeat copies
  RptStateFn state = nullptr;
};

// A fresh decoder writing to `sink`; null when the memory is not there.
std::unique_ptr<RptDecoder> rpt_create(ChunkSink sink);

// Feeds `count` bytes, hands what the buffer holds to the sink and returns the bytes
// this call produced.
uint32_t rpt_decode(RptDecoder& d, const uint8_t* input, size_t count);

}  // namespace zeti
