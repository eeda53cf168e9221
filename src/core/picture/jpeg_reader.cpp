#include "picture/jpeg_reader.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace zeti {

struct JpegError {
  jpeg_error_mgr mgr;  // first: libjpeg hands back its address
  std::jmp_buf jump;
};

struct JpegReader {
  enum class Step { kHeader, kStart, kRows, kFinish, kDone, kFailed };

  jpeg_decompress_struct cinfo;
  JpegError error;
  jpeg_source_mgr source;
  bool created = false;
  Step step = Step::kHeader;
  Picture* picture = nullptr;
  JpegOptions options;
  const uint8_t* map = nullptr;  // palette indices to slots, or none for true colour
  bool indexed = false;
  bool begun = false;         // the picture has been begun
  std::vector<uint8_t> data;  // bytes the library has not taken yet
  size_t skip = 0;            // bytes to drop from the next data (a skipped marker)
  bool complete = false;      // the whole file has been fed
  bool supplied_end = false;  // the file ended without its end-of-image marker
  std::vector<uint8_t> row;
  int warnings = 0;  // corrupt data the library stepped over
  std::string message;
};

namespace {

constexpr char kNotJpeg[] = "Keine JPEG-Datei (sie beginnt nicht mit einem Bildanfang)";
constexpr char kNoMemory[] = "Zu wenig Speicher! Schließen Sie einige Anwendungen.";
constexpr char kShortFile[] = "JPEG-Datei unvollständig: sie endet vorzeitig";
constexpr char kTooLarge[] = "JPEG-Bild zu groß: ";
constexpr uint8_t kEndOfImage[2] = {0xFF, 0xD9};

JpegReader& reader_of(j_decompress_ptr c) {
  return *static_cast<JpegReader*>(c->client_data);
}

[[noreturn]] void on_error(j_common_ptr c) {
  std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

// Warnings of corrupt data the library steps over are counted, not reported (the end
// of a file cut short has its own message); traces are dropped.
void on_message(j_common_ptr c, int level) {
  if (level < 0 && c->client_data && c->err->msg_code != JWRN_JPEG_EOF)
    ++static_cast<JpegReader*>(c->client_data)->warnings;
}

void on_init(j_decompress_ptr) {}
void on_term(j_decompress_ptr) {}

// No more bytes: suspend, or at the end of the file supply an end-of-image marker.
boolean on_fill(j_decompress_ptr c) {
  JpegReader& r = reader_of(c);
  if (!r.complete) return FALSE;
  WARNMS(c, JWRN_JPEG_EOF);
  r.supplied_end = true;
  c->src->next_input_byte = kEndOfImage;
  c->src->bytes_in_buffer = 2;
  return TRUE;
}

void on_skip(j_decompress_ptr c, long n) {
  if (n <= 0) return;
  jpeg_source_mgr& s = *c->src;
  const size_t want = static_cast<size_t>(n);
  if (want <= s.bytes_in_buffer) {
    s.next_input_byte += want;
    s.bytes_in_buffer -= want;
    return;
  }
  reader_of(c).skip += want - s.bytes_in_buffer;
  s.next_input_byte += s.bytes_in_buffer;
  s.bytes_in_buffer = 0;
}

void fail(JpegReader& r, const char* text) {
  if (r.message.empty()) r.message = text;
  r.step = JpegReader::Step::kFailed;
}

// The library's fault as a message: its own texts for the common ones in German.
void fail_with_library_text(JpegReader& r) {
  const int code = r.error.mgr.msg_code;
  if (code == JERR_NO_SOI) return fail(r, kNotJpeg);
  if (code == JERR_OUT_OF_MEMORY) return fail(r, kNoMemory);
  char text[JMSG_LENGTH_MAX];
  r.error.mgr.format_message(reinterpret_cast<j_common_ptr>(&r.cinfo), text);
  fail(r, ("JPEG-Datei fehlerhaft: " + std::string(text)).c_str());
}

// Output options, and the scale that makes the image fit the picture's cap.
bool configure(JpegReader& r) {
  jpeg_decompress_struct& c = r.cinfo;
  const JpegOptions& o = r.options;
  c.out_color_space = c.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
  c.quantize_colors = o.quantize;
  c.two_pass_quantize = o.passes == 2;
  c.dither_mode = o.dither ? JDITHER_FS : JDITHER_NONE;
  c.desired_number_of_colors = o.colours;
  c.do_block_smoothing = o.block_smoothing;
  c.do_fancy_upsampling = o.pixel_smoothing;
  const long side = r.picture->max_side;
  for (unsigned denom = 1; denom <= 8; denom *= 2) {
    if ((c.image_width + denom - 1) / denom <= side &&
        (c.image_height + denom - 1) / denom <= side) {
      c.scale_num = 1;
      c.scale_denom = denom;
      return true;
    }
  }
  fail(r, (kTooLarge + std::to_string(c.image_width) + " x " + std::to_string(c.image_height) +
           " Bildpunkte")
              .c_str());
  return false;
}

// After the start: the picture begun as the output asks, true colour or paletted.
void begin_picture(JpegReader& r) {
  jpeg_decompress_struct& c = r.cinfo;
  Picture& p = *r.picture;
  const int w = static_cast<int>(c.output_width), h = static_cast<int>(c.output_height);
  const bool scaled = c.output_width < c.image_width;
  if (c.quantize_colors) {
    uint8_t rgb[768];
    const int n = c.actual_number_of_colors;
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k)
        rgb[3 * i + k] = c.colormap[c.out_color_components == 1 ? 0 : k][i];
    }
    r.map = picture_begin(p, w, h, n, rgb, true);
    r.indexed = true;
  } else if (c.out_color_components == 1) {
    r.map = picture_begin(p, w, h, 256, nullptr, false);  // grey levels through a ramp
    r.indexed = true;
  } else {
    picture_begin(p, w, h, 0, nullptr, false);
    r.indexed = false;
  }
  p.clipped |= scaled;
  r.begun = true;
  p.caption_name = "JPEG";
  r.row.resize(static_cast<size_t>(c.output_width) * c.output_components);
}

// The decode from where it stopped, as far as the bytes reach.
void run(JpegReader& r) {
  if (setjmp(r.error.jump)) {
    fail_with_library_text(r);
    jpeg_abort_decompress(&r.cinfo);
    return;
  }
  jpeg_decompress_struct& c = r.cinfo;
  for (;;) {
    switch (r.step) {
      case JpegReader::Step::kHeader:
        if (jpeg_read_header(&c, TRUE) == JPEG_SUSPENDED) return;
        if (!configure(r)) {
          jpeg_abort_decompress(&c);
          return;
        }
        c.mem->max_memory_to_use = kJpegMemoryLimit;
        r.step = JpegReader::Step::kStart;
        break;
      case JpegReader::Step::kStart:
        if (!jpeg_start_decompress(&c)) return;
        begin_picture(r);
        r.step = JpegReader::Step::kRows;
        break;
      case JpegReader::Step::kRows:
        while (c.output_scanline < c.output_height) {
          JSAMPROW row = r.row.data();
          if (jpeg_read_scanlines(&c, &row, 1) != 1) return;
          if (r.indexed) {
            picture_put_indices(*r.picture, row, c.output_width, r.map, -1);
          } else {
            picture_put_rgb(*r.picture, row, c.output_width);
          }
        }
        r.step = JpegReader::Step::kFinish;
        break;
      case JpegReader::Step::kFinish:
        if (!jpeg_finish_decompress(&c)) return;
        r.step = JpegReader::Step::kDone;
        return;
      case JpegReader::Step::kDone:
      case JpegReader::Step::kFailed: return;
    }
  }
}

void reader_free(JpegReader* r) {
  if (r && r->created) jpeg_destroy_decompress(&r->cinfo);
  delete r;
}

}  // namespace

JpegReaderPtr jpeg_reader_new(Picture& picture, const JpegOptions& options) {
  JpegReaderPtr r(new JpegReader, reader_free);
  std::memset(&r->cinfo, 0, sizeof r->cinfo);
  std::memset(&r->source, 0, sizeof r->source);
  r->picture = &picture;
  r->options = options;
  r->cinfo.err = jpeg_std_error(&r->error.mgr);
  r->error.mgr.error_exit = on_error;
  r->error.mgr.emit_message = on_message;
  if (setjmp(r->error.jump)) {  // the library's structures could not be made
    fail_with_library_text(*r);
    return r;
  }
  jpeg_create_decompress(&r->cinfo);
  r->created = true;
  r->cinfo.client_data = r.get();
  r->source.init_source = on_init;
  r->source.fill_input_buffer = on_fill;
  r->source.skip_input_data = on_skip;
  r->source.resync_to_restart = jpeg_resync_to_restart;
  r->source.term_source = on_term;
  r->cinfo.src = &r->source;
  return r;
}

void jpeg_reader_feed(JpegReader& r, const uint8_t* bytes, size_t n) {
  if (r.step == JpegReader::Step::kDone || r.step == JpegReader::Step::kFailed) return;
  if (r.supplied_end) return;
  // What the library has taken goes; what it left (it backs up to the start of the
  // unit it could not finish) stays in front of the new bytes.
  const size_t kept = r.source.bytes_in_buffer;
  r.data.erase(r.data.begin(), r.data.end() - static_cast<std::ptrdiff_t>(kept));
  const size_t dropped = std::min(r.skip, n);
  r.skip -= dropped;
  r.data.insert(r.data.end(), bytes + dropped, bytes + n);
  r.source.next_input_byte = r.data.data();
  r.source.bytes_in_buffer = r.data.size();
  run(r);
}

bool jpeg_reader_finish(JpegReader& r) {
  r.complete = true;
  run(r);
  if (r.supplied_end && r.message.empty()) r.message = kShortFile;
  if (r.step != JpegReader::Step::kDone && r.message.empty()) r.message = kShortFile;
  return r.begun;
}

const std::string& jpeg_reader_message(const JpegReader& r) {
  return r.message;
}

int jpeg_reader_warnings(const JpegReader& r) {
  return r.warnings;
}

}  // namespace zeti
