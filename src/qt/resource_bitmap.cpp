#include "resource_bitmap.h"

#include <algorithm>
#include <vector>

#include "download/bitmap.h"

namespace zeti_qt {

namespace {

// The pixels of a parsed, uncompressed bitmap, opaque.
QImage dib_image(std::span<const uint8_t> data, const zeti::DibInfo& info) {
  const int w = info.width, h = info.height < 0 ? -info.height : info.height;
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const int stored = info.height < 0 ? y : h - 1 - y;
    const uint8_t* row =
        data.data() + info.pixels_offset + static_cast<size_t>(stored) * info.stride;
    for (int x = 0; x < w; ++x) {
      uint32_t rgb;
      switch (info.bit_count) {
        case 24:
          rgb = uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
          break;
        case 8: rgb = zeti::dib_colour(data, info, row[x]); break;
        case 4: rgb = zeti::dib_colour(data, info, (row[x / 2] >> (x % 2 ? 0 : 4)) & 15); break;
        default: rgb = zeti::dib_colour(data, info, (row[x / 8] >> (7 - x % 8)) & 1); break;
      }
      image.setPixel(x, y, 0xFF000000u | rgb);
    }
  }
  return image;
}

}  // namespace

QImage resource_bitmap(const zeti::ResourceFile& file, int number) {
  zeti::ResourceEntry entry;
  if (number <= 0 ||
      !zeti::find_resource(file, zeti::kResBitmap, static_cast<uint16_t>(number), entry))
    return {};
  const std::span<const uint8_t> data = zeti::res_data(file, entry);
  zeti::DibInfo info;
  if (!zeti::dib_parse(data, info) || info.compression != zeti::kDibRgb) return {};
  return dib_image(data, info).convertToFormat(QImage::Format_RGB32);
}

// The group directory: reserved, type and count (16 bits each), then 14 bytes an image:
// width, height, colours, reserved, planes, bits, size (32 bits), the image's number.
// An image is a bitmap of twice its height, bottom-up: the colour rows, then the 1-bit
// mask rows (1: transparent) of the same width.
QImage resource_icon(const zeti::ResourceFile& file, int number) {
  zeti::ResourceEntry entry;
  if (number <= 0 ||
      !zeti::find_resource(file, zeti::kResGroupIcon, static_cast<uint16_t>(number), entry))
    return {};
  const std::span<const uint8_t> group = zeti::res_data(file, entry);
  const auto u16 = [](std::span<const uint8_t> d, size_t at) { return d[at] | d[at + 1] << 8; };
  if (group.size() < 6) return {};
  const size_t count = std::min<size_t>(u16(group, 4), (group.size() - 6) / 14);
  QImage best;
  for (size_t i = 0; i < count; ++i) {
    zeti::ResourceEntry image_entry;
    if (!zeti::find_resource(file, zeti::kResIcon, uint16_t(u16(group, 6 + 14 * i + 12)),
                             image_entry))
      continue;
    const std::span<const uint8_t> stored = zeti::res_data(file, image_entry);
    if (stored.size() < 12) continue;
    // The header with the colour rows' height, so that the usual parser takes it.
    std::vector<uint8_t> data(stored.begin(), stored.end());
    const int32_t height =
        int32_t(data[8] | data[9] << 8 | data[10] << 16 | uint32_t(data[11]) << 24) / 2;
    for (int k = 0; k < 4; ++k) data[8 + k] = uint8_t(uint32_t(height) >> (8 * k));
    zeti::DibInfo info;
    if (height <= 0 || !zeti::dib_parse(data, info) || info.compression != zeti::kDibRgb) continue;
    QImage image = dib_image(data, info);
    const size_t mask_stride = size_t(info.width + 31) / 32 * 4;
    const size_t mask_at = info.pixels_offset + info.pixels_size;
    if (data.size() - mask_at >= mask_stride * size_t(height))
      for (int y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + mask_at + size_t(height - 1 - y) * mask_stride;
        for (int x = 0; x < info.width; ++x)
          if (row[x / 8] >> (7 - x % 8) & 1) image.setPixel(x, y, 0x00000000u);
      }
    if (best.isNull() || image.width() > best.width()) best = image;
  }
  return best;
}

QImage glyph_atlas(const zeti::ResourceFile& file) {
  const QImage atlas = resource_bitmap(file, 4005);
  if (atlas.isNull()) return {};
  QImage ink(atlas.size(), QImage::Format_ARGB32);
  const QRgb paper = atlas.pixel(0, 0);  // glyph 0's corner is never inked
  for (int y = 0; y < atlas.height(); ++y)
    for (int x = 0; x < atlas.width(); ++x)
      ink.setPixel(x, y, atlas.pixel(x, y) == paper ? 0x00000000u : 0xFF000000u);
  return ink;
}

}  // namespace zeti_qt
