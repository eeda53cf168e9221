// The BIH receiver with the pump and the decoder behind it, with and without
// recorded message sizes: the first byte says how many 16-bit sizes follow.
#include <memory>

#include "fuzz_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  auto t = std::make_unique<zeti::Transport>();
  zeti::transport_init(*t, d.get());
  size_t sizes = data[0] & 0x0F;
  ++data;
  --size;
  for (; sizes && size >= 2; --sizes, data += 2, size -= 2)
    zeti::message_ring_put(t->ring, static_cast<uint16_t>(data[0] | data[1] << 8));
  fuzz_line::run(data, size, zeti::kLayer2Bih, *t, *d);
  return 0;
}
