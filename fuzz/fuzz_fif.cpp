// The FIF byte handlers on any transparent bytes: blocks announced in the page stream,
// their bytes through the block hook, the buttons pressed at random with the automatic
// mode off. Nothing may crash, store past the block buffer, or name a file outside
// the download directory. Files are created in a scratch directory; writes are counted,
// not made.

#include <cstdlib>
#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "download/fif_transfer.h"
#include "fuzz_download.h"

// Input: a flag byte (bit 0: automatic), then segments of a length byte and that many
// transparent bytes, each after an announcement; a length byte 0xFF instead presses
// the button chosen by the next byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  auto f = std::make_unique<zeti::FifTransfer>();
  f->directory = fuzz_download::scratch();
  f->automatic = data[0] & 1;
  f->write = fuzz_download::count_only;
  zeti::fif_attach(*f, *d);
  size_t at = 1;
  while (at < size) {
    const uint8_t length = data[at++];
    if (length == 0xFF) {
      const uint8_t which = at < size ? data[at++] : 0;
      if (which % 3 == 0) zeti::fif_cont(*f, *d);
      if (which % 3 == 1) zeti::fif_rest(*f, *d);
      if (which % 3 == 2) zeti::fif_skip(*f, *d);
      continue;
    }
    d->state = zeti::state_ground;
    for (uint8_t b : {0x1F, 0x29, 0x51}) d->state(*d, b);
    for (size_t i = 0; i < length && at < size; ++i) d->block_hook(*d, data[at++]);
    if (f->data_count > zeti::kFifDataSize) std::abort();
    fuzz_download::check_inside(f->final_path);
  }
  zeti::fif_close(*f);
  fuzz_download::clear_scratch();
  return 0;
}
