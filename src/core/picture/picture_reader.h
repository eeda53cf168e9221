// A picture file read into a Picture a tick at a time, also while a download is still
// writing it. The download's written counter says how far it got: it adds the bytes it
// wrote, the reader takes off what it read; 0 means nothing new yet, -1 that the file
// is complete. Without a counter the file is read straight through. Each step reads
// what it may (GIF in pieces of 128 bytes, JPEG of 2048, at most a budget a step), so
// the window keeps painting between steps and no waiting loop is needed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "picture/gif_decoder.h"
#include "picture/jpeg_reader.h"
#include "picture/picture.h"
#include "picture/picture_format.h"

namespace zeti {

// The bytes one step reads at the most.
constexpr size_t kPictureStepBytes = 64 * 1024;

struct PictureReader {
  PictureFormat format = PictureFormat::kUnsupported;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
  int32_t* written = nullptr;  // the download's counter, or none
  std::unique_ptr<GifDecoder> gif;
  JpegReaderPtr jpeg{nullptr, nullptr};
  bool done = true;
  bool has_picture = false;
  std::string message;  // the file's first fault, German
};

// Opens `path` for `format` (GIF or JPEG) into `picture`; false when it cannot be
// opened, with the message (the viewer shows it for JPEG files only). `font` is the 8 x 8 text font
// of GIF plain text, or none.
bool picture_reader_open(PictureReader& r, Picture& picture, const std::string& path,
                         PictureFormat format, int32_t* written, const JpegOptions& options,
                         const uint8_t* font);
// One step: reads what the counter allows. True while more is to come; false once the
// file has been read to its end (the picture is then complete or as far as it got).
bool picture_reader_step(PictureReader& r);
// Ends a read early or after its end: the file is closed.
void picture_reader_close(PictureReader& r);

}  // namespace zeti
