/*
 * Expands repeats one byte at a time: rpt_decode calls the handler in d.state, and the two
 * handlers swap it, so an RPT ending one block still acts on the next.
 */
#include "download/rpt_decoder.h"

#include <new>

namespace zeti {

namespace {

constexpr uint8_t kRpt = 0x12;

void rpt_normal(RptDecoder& d, uint8_t byte);

void rpt_after_rpt(RptDecoder& d, uint8_t byte) {
  d.state = rpt_normal;
  if (byte == kRpt) {
    d.last = kRpt;
    output_byte(d.out, kRpt);
    return;
  }
  // 0x23 gives n = 3, three copies after the one already output; 0x20 or less gives no positive n
  // and outputs nothing.
  for (int n = byte - 0x20; n > 0; --n) output_byte(d.out, d.last);
}

void rpt_normal(RptDecoder& d, uint8_t byte) {
  if (byte == kRpt) {
    d.state = rpt_after_rpt;
    return;
  }
  d.last = byte;
  output_byte(d.out, byte);
}

}  // namespace

std::unique_ptr<RptDecoder> rpt_create(ChunkSink sink) {
  std::unique_ptr<RptDecoder> d(new (std::nothrow) RptDecoder);
  if (!d) return d;
  d->out.sink = sink;
  d->state = rpt_normal;
  return d;
}

uint32_t rpt_decode(RptDecoder& d, const uint8_t* input, size_t count) {
  const uint32_t before = d.out.total;
  for (size_t i = 0; i < count; ++i) d.state(d, input[i]);
  output_flush(d.out);
  return d.out.total - before;
}

}  // namespace zeti
