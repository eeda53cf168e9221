// The FIF byte handlers on any transparent bytes: blocks announced in the page stream,
// their bytes through the block hook, the buttons pressed at random with the automatic
// mode off. Nothing may crash, store past the block buffer, or name a file outside
// the download directory. Files are created in a scratch directory; writes are counted,
// not made.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "download/fif_transfer.h"

namespace {

ssize_t count_only(int, const void*, size_t count) {
  return ssize_t(count);
}

const std::string& scratch() {
  static const std::string dir = [] {
    char name[] = "/tmp/zeti-fuzz-fif-XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  return dir;
}

}  // namespace

// Input: a flag byte (bit 0: automatic), then segments of a length byte and that many
// transparent bytes, each after an announcement; a length byte 0xFF instead presses
// the button chosen by the next byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto d = std::make_unique<zeti::Decoder>();
  zeti::decoder_init(*d, nullptr);
  auto f = std::make_unique<zeti::FifTransfer>();
  f->directory = scratch();
  f->automatic = data[0] & 1;
  f->write = count_only;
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
    if (!f->final_path.empty() &&
        (f->final_path.rfind(scratch() + "/", 0) != 0 ||
         f->final_path.find('/', scratch().size() + 1) != std::string::npos))
      std::abort();
  }
  zeti::fif_close(*f);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), error))
    std::filesystem::remove(entry.path(), error);
  return 0;
}
