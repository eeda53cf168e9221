/*
 * Feeds a picture file to the GIF or JPEG decoder in bounded steps. picture_reader_open creates
 * the decoder, picture_reader_step passes it chunks, and finish collects its result and closes the
 * file. The done flag is what stops further steps.
 */
#include "picture/picture_reader.h"

#include <algorithm>

namespace zeti {

namespace {

// Result and message are copied into the reader, where they stay readable after the file is
// closed.
void finish(PictureReader& r) {
  if (r.gif) {
    r.has_picture = gif_finish(*r.gif);
    r.message = r.gif->message;
  } else if (r.jpeg) {
    r.has_picture = jpeg_reader_finish(*r.jpeg);
    r.message = jpeg_reader_message(*r.jpeg);
  }
  picture_reader_close(r);
}

}  // namespace

bool picture_reader_open(PictureReader& r, Picture& picture, const std::string& path,
                         PictureFormat format, int32_t* written, const JpegOptions& options,
                         const uint8_t* font) {
  // The fresh reader has done set, and it is cleared only after the file has opened, so stepping
  // after a failed open returns false.
  r = PictureReader{};
  r.format = format;
  if (format == PictureFormat::kUnsupported) {
    r.message = kUnsupportedFormatText;
    return false;
  }
  r.file.reset(std::fopen(path.c_str(), "rb"));
  if (!r.file) {
    r.message = "Fehler beim öffnen der Datei!";
    return false;
  }
  r.written = written;
  if (format == PictureFormat::kGif) {
    r.gif = std::make_unique<GifDecoder>();
    r.gif->font = font;
    gif_start(*r.gif, picture);
  } else {
    r.jpeg = jpeg_reader_new(picture, options);
  }
  r.done = false;
  return true;
}

bool picture_reader_step(PictureReader& r) {
  if (r.done) return false;
  const size_t chunk = r.gif ? 128 : 2048;
  uint8_t buffer[2048];
  for (size_t taken = 0; taken < kPictureStepBytes;) {
    size_t want = chunk;
    if (r.written) {
      if (*r.written == 0) return true;  // nothing new written yet
      if (*r.written > 0) want = std::min(want, static_cast<size_t>(*r.written));
    }
    const size_t got = std::fread(buffer, 1, want, r.file.get());
    // A counter of -1 marks a complete file and must not be counted down.
    if (r.written && *r.written > 0) *r.written -= static_cast<int32_t>(got);
    if (got) {
      if (r.gif) {
        gif_feed(*r.gif, buffer, got);
      } else {
        jpeg_reader_feed(*r.jpeg, buffer, got);
      }
      taken += got;
    }
    if (got < want) {
      // The end of what is on disk: of the file when it is complete, else of what
      // the download has flushed so far.
      if (!r.written || *r.written < 0) {
        finish(r);
        return false;
      }
      // The end-of-file flag is cleared so that a later step can read bytes appended in the
      // meantime.
      std::clearerr(r.file.get());
      return true;
    }
    if (r.gif && r.gif->done) {  // the trailer: the rest of the file is not read
      finish(r);
      return false;
    }
  }
  return true;
}

void picture_reader_close(PictureReader& r) {
  r.file.reset();
  r.done = true;
}

}  // namespace zeti
