// The JPEG reader: libjpeg-turbo fed whatever bytes of the file have arrived. Its data
// source suspends when the bytes run out; the next feed resumes the decode where it
// stopped, so a file that is still being written needs no waiting loop. Rows are drawn
// into a Picture as they are decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "picture/picture.h"

namespace zeti {

struct JpegOptions {
  bool quantize = true;          // a palette of `colours` entries instead of true colour
  int colours = 256;             // 2 to 256 in one pass, 8 to 256 in two
  int passes = 1;                // 2: the palette chosen from the whole image
  bool dither = true;            // Floyd-Steinberg dithering of the palette colours
  bool block_smoothing = true;   // smoothing of 8 x 8 blocks in progressive files
  bool pixel_smoothing = false;  // the library's smoothing upsampling of colour planes
};

// libjpeg's memory for one picture (two-pass palettes and progressive files keep the
// whole image): a request beyond it ends the decode, there is no backing store.
constexpr long kJpegMemoryLimit = 256L << 20;

struct JpegReader;
using JpegReaderPtr = std::unique_ptr<JpegReader, void (*)(JpegReader*)>;

// A reader at the start of a file, drawing into `picture`. An image wider or taller
// than the picture's cap is decoded at 1/2, 1/4 or 1/8 of its size (picture.clipped
// set), one that does not fit even then is refused.
JpegReaderPtr jpeg_reader_new(Picture& picture, const JpegOptions& options);
// The next bytes of the file; the decode runs as far as they reach.
void jpeg_reader_feed(JpegReader& r, const uint8_t* bytes, size_t n);
// The file has ended: the decode is completed, a file cut short as if an end-of-image
// marker followed. False when no picture was begun.
bool jpeg_reader_finish(JpegReader& r);
// The first fault (German, with the library's text where it gave one), or empty.
const std::string& jpeg_reader_message(const JpegReader& r);
// The warnings of corrupt data the library stepped over. Its fast and careful decoding
// paths step over them differently, so only a file without any decodes to the same
// pixels whatever pieces it arrives in.
int jpeg_reader_warnings(const JpegReader& r);

}  // namespace zeti
