// The viewer's settings: section ZVIEW (the open dialog's folder, name and filter, the
// display options) and section DJPG (the JPEG reader's options, edited in dialog 113).
#pragma once

#include <array>
#include <cstdint>

#include "config/setting_table.h"
#include "picture/jpeg_reader.h"

namespace zeti {

// The open dialog's filters, numbered as the dialog counts them.
enum ViewerFilter : uint8_t {
  kFilterAll = 1,
  kFilterBmp = 2,
  kFilterGif = 3,
  kFilterJpeg = 4,
  kFilterPcx = 5,
};

struct ViewerSettings {
  char path[128] = ".\\PICTURES\\";  // PATH: the open dialog's folder
  char file[128] = "*.GIF";          // FILE: its file name
  uint8_t type = kFilterAll;         // TYPE: its filter
  uint8_t grey = 0;                  // GRAY
  uint8_t flip_x = 0;                // FLIPX: mirrored horizontally
  uint8_t flip_y = 0;                // FLIPY: mirrored vertically
};

struct JpegSettings {
  uint8_t quantize = 1;         // QUANTIZE: a palette instead of true colour
  uint16_t colours = 256;       // COLORS
  uint8_t passes = 1;           // PASSES
  uint8_t dithering = 1;        // DITHERING
  uint8_t block_smoothing = 1;  // BLKSMOOTH
  uint8_t pixel_smoothing = 0;  // PIXSMOOTH
};

std::array<SettingDescriptor, 7> viewer_settings_table(ViewerSettings& s);
std::array<SettingDescriptor, 7> jpeg_settings_table(JpegSettings& s);

// The reader's options from the settings; a colour count the library cannot quantise
// to is raised to its least (2 in one pass, 8 in two).
JpegOptions jpeg_options_of(const JpegSettings& s);

}  // namespace zeti
