// The JPEG reader: the pixels libjpeg-turbo's own tool gives, the same in any pieces,
// the palette options, and files cut short, corrupt or too large.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "gif_builder.h"
#include "picture/jpeg_reader.h"
#include "picture/picture_view.h"
#include "support/md5.h"

namespace {

using namespace zeti;
using zeti_test::picture_slots;

std::string md5_of(const std::vector<uint8_t>& bytes) {
  return zeti_test::md5_hex(bytes.data(), bytes.size());
}

std::vector<uint8_t> bytes_of(const std::string& name) {
  return zeti_test::test_data("jpeg/" + name);
}

// Full colour as the library decodes it (smoothing upsampling on, no palette).
JpegOptions library_defaults() {
  JpegOptions o;
  o.quantize = false;
  o.pixel_smoothing = true;
  return o;
}

struct Decoded {
  bool ok = false;
  std::string message;
  Picture picture;
  std::vector<uint8_t> rgb;  // at 100 %
};

// Feeds the file to a fresh reader in pieces of `piece` bytes, 0 meaning all at once, then takes
// the verdict, the message and the pixels of a view at the picture's own size. The picture is part
// of the result, so a failed read can still be examined.
Decoded decode(const std::vector<uint8_t>& file, const JpegOptions& o, size_t piece = 0,
               int max_side = kMaxPictureSide) {
  Decoded r;
  // The cap has to be in place before any data is fed, since the scale is chosen from it when the
  // frame header gives the size.
  r.picture.max_side = max_side;
  JpegReaderPtr reader = jpeg_reader_new(r.picture, o);
  if (!piece) piece = file.size() ? file.size() : 1;
  // The last piece is what is left: 300 bytes in pieces of 128 go in as 128, 128 and 44. An empty
  // file feeds nothing, so finish meets a reader without data.
  for (size_t i = 0; i < file.size(); i += piece)
    jpeg_reader_feed(*reader, file.data() + i, std::min(piece, file.size() - i));
  r.ok = jpeg_reader_finish(*reader);
  r.message = jpeg_reader_message(*reader);
  PictureView v;
  view_resize(v, r.picture, r.picture.width, r.picture.height);
  RgbaImage image;
  view_compose(r.picture, v, image);
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    r.rgb.insert(r.rgb.end(), image.rgba.begin() + i, image.rgba.begin() + i + 3);
  return r;
}

TEST(JpegReader, PixelsAreThoseOfTheLibrarysOwnTool) {
  const Decoded colour = decode(bytes_of("ljt_testorig.jpg"), library_defaults());
  EXPECT_TRUE(colour.ok);
  EXPECT_EQ(colour.message, "");
  EXPECT_TRUE(colour.picture.true_colour);
  EXPECT_EQ(colour.picture.width, 227);
  EXPECT_EQ(colour.picture.height, 149);
  EXPECT_EQ(colour.picture.caption_name, "JPEG");
  EXPECT_EQ(md5_of(colour.rgb), "058c077208b6d9e0a8fb0a5565241c7f");

  // A grey file is a paletted picture of grey levels, with or without a palette asked.
  const Decoded grey = decode(bytes_of("jd_jpg-gray.jpg"), library_defaults());
  EXPECT_TRUE(grey.ok);
  EXPECT_FALSE(grey.picture.true_colour);
  // Slots and colours are summed separately: slots renumbered together with the palette would
  // leave the colours right and change just the first sum.
  EXPECT_EQ(md5_of(picture_slots(grey.picture)), "270c29089e234b1a2b3f415cec2f068d");
  EXPECT_EQ(md5_of(grey.rgb), "772a600b353d087dfe6234039a0f433c");
  JpegOptions quantized = library_defaults();
  quantized.quantize = true;
  const Decoded grey_palette = decode(bytes_of("jd_jpg-gray.jpg"), quantized);
  EXPECT_FALSE(grey_palette.picture.true_colour);
  for (int i = 0; i < grey_palette.picture.distinct_count; ++i) {
    const uint8_t* c = &grey_palette.picture.palette[3 * i];
    EXPECT_TRUE(c[0] == c[1] && c[1] == c[2]) << i;
  }
}

// Feeds of one byte split markers and length fields, so the reader has to resume in the middle of
// them. The message is compared too, as right pixels could come with a false report of a cut file.
TEST(JpegReader, AnyPiecesGiveTheSamePicture) {
  for (const char* name : {"ljt_testorig.jpg", "jd_jpg-gray.jpg"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> file = bytes_of(name);
    const Decoded whole = decode(file, library_defaults());
    for (size_t piece : {size_t{1}, size_t{7}, size_t{128}, size_t{2048}}) {
      const Decoded split = decode(file, library_defaults(), piece);
      EXPECT_EQ(split.message, "") << piece;
      EXPECT_EQ(split.rgb, whole.rgb) << piece;
    }
  }
}

TEST(JpegReader, PalettesOfNColoursInOneOrTwoPasses) {
  const std::vector<uint8_t> file = bytes_of("ljt_testorig.jpg");
  struct Case {
    int colours, passes;
    bool dither;
  };
  for (const Case c :
       {Case{16, 1, true}, Case{16, 2, true}, Case{8, 2, false}, Case{256, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours, " << c.passes << " passes");
    JpegOptions o = library_defaults();
    o.quantize = true;
    o.colours = c.colours;
    o.passes = c.passes;
    o.dither = c.dither;
    const Decoded r = decode(file, o, 512);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "");
    EXPECT_FALSE(r.picture.true_colour);
    EXPECT_LE(r.picture.palette_count, c.colours);
    const std::vector<uint8_t> slots = picture_slots(r.picture);
    // Slots index the merged palette, so the largest must lie below distinct_count; one past it
    // would pick an entry that holds no colour.
    EXPECT_LT(*std::max_element(slots.begin(), slots.end()), r.picture.distinct_count);
  }
}

TEST(JpegReader, BadFilesKeepWhatWasDecodedAndSaySo) {
  const std::vector<uint8_t> file = bytes_of("ljt_testorig.jpg");
  // Cut short: decoded as if the end-of-image marker followed.
  const std::vector<uint8_t> cut(file.begin(), file.begin() + 3000);
  const Decoded partial = decode(cut, library_defaults(), 100);
  EXPECT_TRUE(partial.ok);
  EXPECT_EQ(partial.message, "JPEG-Datei unvollständig: sie endet vorzeitig");
  const Decoded whole = decode(file, library_defaults());
  // 16 rows of 227 pixels are 10896 bytes. Rows further down may depend on the lost data and are
  // not compared.
  EXPECT_TRUE(std::equal(whole.rgb.begin(), whole.rgb.begin() + 227 * 3 * 16, partial.rgb.begin()));

  const Decoded junk = decode({'J', 'U', 'N', 'K', 0, 0, 0}, library_defaults());
  EXPECT_FALSE(junk.ok);
  EXPECT_EQ(junk.message, "Keine JPEG-Datei (sie beginnt nicht mit einem Bildanfang)");
  EXPECT_FALSE(decode({}, library_defaults()).ok);

  // A frame header claiming a giant size: scaled down to fit the cap when 1/8 does,
  // refused when it does not; neither allocates the claimed size.
  auto resized = [&](int width, int height) {
    // The frame header is FF C0, two length bytes, one precision byte, then height and width with
    // the high byte first, at i + 5 to i + 8. Working on a copy keeps `file` intact for the other
    // cases; the compressed data stays that of the small picture.
    std::vector<uint8_t> f = file;
    for (size_t i = 0; i + 9 < f.size(); ++i) {
      if (f[i] == 0xFF && f[i + 1] == 0xC0) {
        f[i + 5] = static_cast<uint8_t>(height >> 8), f[i + 6] = static_cast<uint8_t>(height);
        f[i + 7] = static_cast<uint8_t>(width >> 8), f[i + 8] = static_cast<uint8_t>(width);
        break;
      }
    }
    return decode(f, library_defaults(), 0, 512);
  };
  // 3000 x 2000 at 1/8 is 375 x 250, within the cap of 512; at 1/4 the width would still be 750.
  const Decoded scaled = resized(3000, 2000);
  EXPECT_TRUE(scaled.ok);
  EXPECT_TRUE(scaled.picture.clipped);
  EXPECT_EQ(scaled.picture.width, 375);
  EXPECT_EQ(scaled.picture.height, 250);
  // Even 1/8 leaves 7500 on each side, far over 512.
  const Decoded refused = resized(60000, 60000);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "JPEG-Bild zu groß: 60000 x 60000 Bildpunkte");
  // Corrupt entropy data is stepped over as the library does.
  std::vector<uint8_t> noisy = file;
  // The XOR also turns 0xA5 into 0xFF, so false markers may appear in the data.
  for (size_t i = 1000; i < 1400; ++i) noisy[i] ^= 0x5A;
  const Decoded n = decode(noisy, library_defaults(), 64);
  EXPECT_EQ(n.picture.width, 227);
}

// A progressive JPEG of a colour ramp, written with the library (its scans are what the
// web's pictures mostly are).
std::vector<uint8_t> progressive_jpeg(int width, int height) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The handler must be set before jpeg_create_compress, which can already report errors. The
  // standard one ends the process on a fatal error, so no failure is handled below.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Given null and 0, the library allocates the buffer itself. Pointer and size are final only
  // after jpeg_finish_compress, and the caller frees the buffer.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = width;
  c.image_height = height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Needs in_color_space already set and clears the scan script, so the progression has to be
  // asked for after it.
  jpeg_set_defaults(&c);
  jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(width * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < width; ++x) {
      // At 64 x 48 the channels peak at 252, 235 and 220; a picture wider than 64 would wrap the
      // red.
      row[3 * x] = static_cast<uint8_t>(x * 4);
      row[3 * x + 1] = static_cast<uint8_t>(c.next_scanline * 5);
      row[3 * x + 2] = static_cast<uint8_t>((x + c.next_scanline) * 2);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> file(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return file;
}

TEST(JpegReader, ProgressiveFilesInPiecesAndTheirMemoryBound) {
  const std::vector<uint8_t> file = progressive_jpeg(64, 48);
  const Decoded whole = decode(file, library_defaults());
  ASSERT_TRUE(whole.ok);
  EXPECT_EQ(whole.message, "");
  EXPECT_EQ(whole.picture.width, 64);
  EXPECT_EQ(decode(file, library_defaults(), 1).rgb, whole.rgb);
  EXPECT_EQ(decode(file, library_defaults(), 100).rgb, whole.rgb);
  // A claimed 20000 x 20000 fits the cap at 1/8, but its scans would need the whole
  // image's coefficients (1.2 GB): refused at the memory bound, nothing that large made.
  std::vector<uint8_t> giant = file;
  // FF C2 marks a progressive frame and is laid out like FF C0. 20000 is 0x4E20, so 4E goes into
  // both high bytes and 20 into both low ones.
  for (size_t i = 0; i + 9 < giant.size(); ++i) {
    if (giant[i] == 0xFF && giant[i + 1] == 0xC2) {
      giant[i + 5] = giant[i + 7] = 20000 >> 8;
      giant[i + 6] = giant[i + 8] = 20000 & 0xFF;
      break;
    }
  }
  const Decoded refused = decode(giant, library_defaults());
  EXPECT_FALSE(refused.ok);
  // The reader's own prefix stands before the library's text, which is raised when the memory
  // limit would force it to spill to a file.
  EXPECT_EQ(refused.message, "JPEG-Datei fehlerhaft: Backing store not supported");
}

}  // namespace
