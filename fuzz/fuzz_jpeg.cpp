// Any bytes as a JPEG file through the suspending source: the first byte picks the
// palette options and the piece size; whole and in pieces must give the same picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture/jpeg_reader.h"

namespace {

bool decode(const uint8_t* data, size_t size, size_t piece, const zeti::JpegOptions& o,
            zeti::Picture& p, std::string& message) {
  p.max_side = 512;
  zeti::JpegReaderPtr r = zeti::jpeg_reader_new(p, o);
  for (size_t i = 0; i < size; i += piece)
    zeti::jpeg_reader_feed(*r, data + i, std::min(piece, size - i));
  const bool ok = zeti::jpeg_reader_finish(*r);
  message = zeti::jpeg_reader_message(*r);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  zeti::JpegOptions o;
  o.quantize = data[0] & 1;
  o.passes = data[0] & 2 ? 2 : 1;
  o.dither = data[0] & 4;
  o.block_smoothing = data[0] & 8;
  o.pixel_smoothing = data[0] & 16;
  o.colours = 8 + data[1] % 249;
  const size_t piece = 1 + (data[0] >> 5) * 97;
  data += 2, size -= 2;
  zeti::Picture whole, split;
  std::string whole_message, split_message;
  const bool a = decode(data, size, size ? size : 1, o, whole, whole_message);
  const bool b = decode(data, size, piece, o, split, split_message);
  if (a != b || whole.width != split.width || whole.height != split.height) std::abort();
  for (int y = 0; y < whole.height; ++y) {
    const uint8_t* ra = zeti::picture_row(whole, y);
    const uint8_t* rb = zeti::picture_row(split, y);
    if (!ra != !rb || (ra && std::memcmp(ra, rb, whole.row_bytes))) std::abort();
  }
  return 0;
}
