// The Telesoftware handlers on any bytes, in the page stream and in transparent data
// in turn, after a start sequence of either coding. Nothing may crash or name a file
// outside the download directory. Files are created in a scratch directory; writes
// are counted, not made.

#include <cstdlib>
#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "download/tsw_transfer.h"
#include "fuzz_download.h"

// Input: segments of a length byte (bit 7: transparent data, bit 6: a start sequence
// first, bit 0 of the start: the coding) and up to 63 bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  auto t = std::make_unique<zeti::TswTransfer>();
  t->directory = fuzz_download::scratch();
  t->write = fuzz_download::count_only;
  zeti::tsw_attach(*t, *d);
  size_t at = 0;
  while (at < size) {
    const uint8_t head = data[at++];
    if (head & 0x40) {
      for (uint8_t b : {0x1F, 0x3E, 0x27, 0x40, 0x43, 0x22, 0x41}) d->state(*d, b);
      d->state(*d, head & 1 ? 0x41 : 0x42);
    }
    for (size_t i = 0; i < (head & 0x3F) && at < size; ++i) {
      if (head & 0x80)
        d->block_hook(*d, data[at++]);
      else
        zeti::decode_byte(*d, data[at++]);
    }
    fuzz_download::check_inside(t->final_path);
  }
  zeti::tsw_close(*t);
  fuzz_download::clear_scratch();
  return 0;
}
