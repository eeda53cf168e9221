// Any bytes as a JPEG file through the suspending source: the first byte picks the
// palette options and a piece size. Fed whole it must not fail; fed in 509-byte pieces
// and in the picked ones it must give the same picture when the library stepped over
// no corrupt data. (Fed whole, the library takes its fast Huffman path, which reads
// corrupt data differently from the careful one it takes on short buffers, warning or
// not.)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "picture/jpeg_reader.h"

namespace {

bool decode(const uint8_t* data, size_t size, size_t piece, const zeti::JpegOptions& o,
            zeti::Picture& p, std::string& message, int& warnings) {
  p.max_side = 512;
  zeti::JpegReaderPtr r = zeti::jpeg_reader_new(p, o);
  for (size_t i = 0; i < size; i += piece)
    zeti::jpeg_reader_feed(*r, data + i, std::min(piece, size - i));
  const bool ok = zeti::jpeg_reader_finish(*r);
  message = zeti::jpeg_reader_message(*r);
  warnings = zeti::jpeg_reader_warnings(*r);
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
  const size_t piece = 1 + (data[0] >> 5) * 61;
  data += 2, size -= 2;
  zeti::Picture whole, split;
  std::string whole_message, split_message;
  int whole_warnings = 0, split_warnings = 0;
  {
    zeti::Picture p;
    std::string message;
    int warnings = 0;
    decode(data, size, size ? size : 1, o, p, message, warnings);
  }
  const bool a = decode(data, size, 509, o, whole, whole_message, whole_warnings);
  const bool b = decode(data, size, piece, o, split, split_message, split_warnings);
  if (whole_warnings || split_warnings) return 0;
  if (a != b || whole_message != split_message || whole.width != split.width ||
      whole.height != split.height)
    std::abort();
  for (int y = 0; y < whole.height; ++y) {
    const uint8_t* ra = zeti::picture_row(whole, y);
    const uint8_t* rb = zeti::picture_row(split, y);
    if (!ra != !rb || (ra && std::memcmp(ra, rb, whole.row_bytes))) std::abort();
  }
  return 0;
}
