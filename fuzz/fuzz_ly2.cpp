// The LY2 receiver with the pump and the decoder behind it: any received bytes, cut
// into reads of any size, must never crash, hang or overrun a block.
#include <memory>

#include "fuzz_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  auto t = std::make_unique<zeti::Transport>();
  zeti::transport_init(*t, d.get());
  fuzz_line::run(data, size, zeti::kLayer2Ly2, *t, *d);
  return 0;
}
