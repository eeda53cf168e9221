// Picture files read a step at a time, while a download is still writing them: the
// picture grows with each piece written and is complete when the download closes the
// file.
#include <gtest/gtest.h>

#include <cstdio>

#include "gif_builder.h"
#include "picture/picture_reader.h"
#include "support/temp_dir.h"

namespace {

using namespace zeti;
using zeti_test::GifBuilder;
using zeti_test::TempDir;

const std::vector<uint8_t> kFour = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

// A download writing `file` in pieces of `piece` bytes, the reader stepped after each.
// Returns the rows of the picture reported changed after each step.
struct Growing {
  std::vector<int> bottoms;  // the last changed row after each piece
  bool steps_until_closed = true;
  std::string message;
};

Growing grow(const TempDir& dir, const std::vector<uint8_t>& file, size_t piece,
             PictureFormat format, Picture& picture) {
  const std::string path = dir.file("download");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  int32_t written = 0;
  PictureReader r;
  EXPECT_TRUE(picture_reader_open(r, picture, path, format, &written, JpegOptions{}, nullptr));
  Growing g;
  for (size_t at = 0; at < file.size(); at += piece) {
    const size_t n = std::min(piece, file.size() - at);
    std::fwrite(file.data() + at, 1, n, out);
    std::fflush(out);
    written += static_cast<int32_t>(n);
    g.steps_until_closed &= picture_reader_step(r);
    EXPECT_EQ(written, 0);
    int top = 0, bottom = -1;
    picture_take_changed_rows(picture, top, bottom);
    g.bottoms.push_back(bottom);
    g.steps_until_closed &= picture_reader_step(r);  // nothing new: it waits
  }
  std::fclose(out);
  written = -1;
  EXPECT_FALSE(picture_reader_step(r));
  EXPECT_FALSE(picture_reader_step(r));
  g.message = r.message;
  return g;
}

TEST(PictureReader, AGifGrowsWhileItsFileIsWritten) {
  TempDir dir;
  const std::vector<uint8_t> file =
      GifBuilder().header(4, 40, kFour).image(0, 0, 4, 40, std::vector<uint8_t>(160, 2)).bytes;
  // No trailer: the download has written everything, the file ends.
  Picture picture;
  const Growing g = grow(dir, file, 20, PictureFormat::kGif, picture);
  EXPECT_TRUE(g.steps_until_closed);
  EXPECT_EQ(g.message, "");
  int drawing = 0;
  for (size_t i = 1; i < g.bottoms.size(); ++i) drawing += g.bottoms[i] >= 0;
  EXPECT_GT(drawing, 3);
  EXPECT_EQ(zeti_test::picture_slots(picture), std::vector<uint8_t>(160, 2));
}

TEST(PictureReader, AJpegGrowsAndEndsAsTheWholeFile) {
  TempDir dir;
  const std::vector<uint8_t> file = zeti_test::test_data("jpeg/ljt_testorig.jpg");
  Picture picture;
  const Growing g = grow(dir, file, 700, PictureFormat::kJpeg, picture);
  EXPECT_TRUE(g.steps_until_closed);
  EXPECT_EQ(g.message, "");
  EXPECT_EQ(picture.width, 227);
  EXPECT_FALSE(picture.true_colour);  // the viewer's default options: a palette
  // Rows appear as their data arrives.
  EXPECT_LT(g.bottoms[2], g.bottoms[5]);
}

TEST(PictureReader, WithoutACounterTheFileIsReadStraightThrough) {
  TempDir dir;
  const std::vector<uint8_t> file = zeti_test::test_data("jpeg/ljt_testorig.jpg");
  zeti_test::write_file(dir.file("a.jpg"), file);
  Picture picture;
  PictureReader r;
  JpegOptions o;
  o.quantize = false;
  o.pixel_smoothing = true;
  ASSERT_TRUE(picture_reader_open(r, picture, dir.file("a.jpg"), PictureFormat::kJpeg, nullptr, o,
                                  nullptr));
  EXPECT_FALSE(picture_reader_step(r));
  EXPECT_TRUE(r.has_picture);
  EXPECT_EQ(r.message, "");
  EXPECT_TRUE(picture.true_colour);

  EXPECT_FALSE(picture_reader_open(r, picture, dir.file("missing.jpg"), PictureFormat::kJpeg,
                                   nullptr, o, nullptr));
  EXPECT_EQ(r.message, "Fehler beim öffnen der Datei!");
  EXPECT_FALSE(picture_reader_open(r, picture, dir.file("a.jpg"), PictureFormat::kUnsupported,
                                   nullptr, o, nullptr));
  EXPECT_EQ(r.message, "Bildformat ist noch nicht unterstützt!");
}

}  // namespace
