#include "resource_bitmap.h"

#include "download/bitmap.h"

namespace zeti_qt {

QImage resource_bitmap(const zeti::ResourceFile& file, int number) {
  zeti::ResourceEntry entry;
  if (number <= 0 ||
      !zeti::find_resource(file, zeti::kResBitmap, static_cast<uint16_t>(number), entry))
    return {};
  const std::span<const uint8_t> data = zeti::res_data(file, entry);
  zeti::DibInfo info;
  if (!zeti::dib_parse(data, info) || info.compression != zeti::kDibRgb) return {};
  const int w = info.width, h = info.height < 0 ? -info.height : info.height;
  QImage image(w, h, QImage::Format_RGB32);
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
