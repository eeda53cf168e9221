/*
 * Ties two settings sections to the structs that hold their values. Each table starts with a
 * section row, and the rows after it point straight into the struct passed in, so that struct must
 * outlive the table. The JPEG values are stored as plain numbers and become reader options only in
 * a separate conversion, which brings them into range.
 */
#include "picture/viewer_settings.h"

#include <algorithm>

namespace zeti {

namespace {

// The first ANY is never written: the filter "all formats" is the second item.
constexpr const char* kFilterNames = "ANY\nANY\nBMP\nGIF\nJPG\nPCX\n";
constexpr uint32_t kAll = 0xFFFFFFFF;

}  // namespace

std::array<SettingDescriptor, 7> viewer_settings_table(ViewerSettings& s) {
  return {{
      {"ZVIEW", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"PATH", kSettingQuotedText, 127, 0, 0, 0, s.path, nullptr},
      {"FILE", kSettingQuotedText, 127, 0, 0, 0, s.file, nullptr},
      {"TYPE", kSettingOption, 1, 0, 0, 0x07, &s.type, kFilterNames},
      {"GRAY", kSettingFlag, 1, 0, 0, 0x01, &s.grey, nullptr},
      {"FLIPX", kSettingFlag, 1, 0, 0, 0x01, &s.flip_x, nullptr},
      {"FLIPY", kSettingFlag, 1, 0, 0, 0x01, &s.flip_y, nullptr},
  }};
}

std::array<SettingDescriptor, 7> jpeg_settings_table(JpegSettings& s) {
  return {{
      {"DJPG", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"QUANTIZE", kSettingFlag, 1, 0, 0, 0x01, &s.quantize, nullptr},
      {"COLORS", kSettingUnsigned, 2, 0, 256, kAll, &s.colours, nullptr},
      {"PASSES", kSettingUnsigned, 1, 1, 2, kAll, &s.passes, nullptr},
      {"DITHERING", kSettingFlag, 1, 0, 0, 0x01, &s.dithering, nullptr},
      {"BLKSMOOTH", kSettingFlag, 1, 0, 0, 0x01, &s.block_smoothing, nullptr},
      {"PIXSMOOTH", kSettingFlag, 1, 0, 0, 0x01, &s.pixel_smoothing, nullptr},
  }};
}

JpegOptions jpeg_options_of(const JpegSettings& s) {
  JpegOptions o;
  o.quantize = s.quantize != 0;
  // Settled before the colours, whose lower bound depends on it; a stored value other than 2
  // counts as one pass.
  o.passes = s.passes == 2 ? 2 : 1;
  // A stored 0 becomes 2 colours in one pass and 8 in two; 300 becomes 256.
  o.colours = std::clamp<int>(s.colours, o.passes == 2 ? 8 : 2, 256);
  o.dither = s.dithering != 0;
  o.block_smoothing = s.block_smoothing != 0;
  o.pixel_smoothing = s.pixel_smoothing != 0;
  return o;
}

}  // namespace zeti
