// Any bytes as a GIF file: whole, and in pieces whose sizes the first byte picks; both
// must give the same picture and the same message. The picture is capped small so a
// header's size cannot make every run slow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "picture/gif_decoder.h"
#include "picture/picture_view.h"

namespace {

struct Result {
  zeti::Picture picture;
  std::string message;
};

void decode(const uint8_t* data, size_t size, size_t piece, const uint8_t* font, Result& r) {
  r.picture.max_side = 128;
  r.picture.track_coverage = true;
  auto d = std::make_unique<zeti::GifDecoder>();
  d->font = font;
  zeti::gif_start(*d, r.picture);
  for (size_t i = 0; i < size; i += piece) zeti::gif_feed(*d, data + i, std::min(piece, size - i));
  zeti::gif_finish(*d);
  r.message = d->message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = 1 + data[0] % 64;
  ++data, --size;
  std::vector<uint8_t> font(2048);
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 37);
  Result whole, split;
  decode(data, size, size ? size : 1, font.data(), whole);
  decode(data, size, piece, font.data(), split);
  if (whole.message != split.message || whole.picture.width != split.picture.width ||
      whole.picture.height != split.picture.height)
    std::abort();
  for (int y = 0; y < whole.picture.height; ++y) {
    const uint8_t* a = zeti::picture_row(whole.picture, y);
    const uint8_t* b = zeti::picture_row(split.picture, y);
    if (!a != !b || (a && std::memcmp(a, b, whole.picture.row_bytes))) std::abort();
  }
  // The view at a zoom step and mirrored reads every pixel through its tables.
  zeti::PictureView v;
  v.mirror_x = v.grey = size & 1;
  v.mirror_y = size & 2;
  zeti::view_zoom(v, whole.picture, zeti::kZoomSteps[size % zeti::kZoomSteps.size()]);
  zeti::RgbaImage image;
  zeti::view_compose(whole.picture, v, image);
  zeti::view_caption(whole.picture, v);
  return 0;
}
