// Which reader a picture file needs, by its name (as the open dialog's "all formats"
// filter decides) or by its first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zeti {

enum class PictureFormat { kGif, kJpeg, kUnsupported };

// The text and caption of the box for a format the viewer offers but does not read.
constexpr char kUnsupportedFormatText[] = "Bildformat ist noch nicht unterstützt!";
constexpr char kUnsupportedFormatCaption[] = "Leider!";

// ".GIF" and ".JPG" (any case) name the readers, everything else is not read.
PictureFormat picture_format_of_name(std::string_view name);
// "GIF" and the JPEG start marker name the readers; anything else is not read.
PictureFormat picture_format_of_bytes(const uint8_t* bytes, size_t n);
// True for the formats offered but not read: a Windows or OS/2 bitmap ("BM") or a
// Paintbrush file (0x0A and a version of at most 5).
bool picture_is_bmp_or_pcx(const uint8_t* bytes, size_t n);

}  // namespace zeti
