// The picture model: regions and interlace, bands, palettes, grey scale, the view's
// zoom, mirroring and caption.
#include <gtest/gtest.h>

#include <numeric>

#include "gif_builder.h"
#include "picture/picture.h"
#include "picture/picture_format.h"
#include "picture/picture_view.h"

namespace {

using namespace zeti;
using zeti_test::picture_slots;

// The row each successive full row of pixels lands in.
std::vector<int> row_order(int height, bool interlaced) {
  Picture p;
  // One pixel wide, so each byte put below is a complete row.
  picture_begin(p, 1, height, 256, nullptr, false);
  picture_set_region(p, 0, 0, 1, height, interlaced);
  std::vector<int> order;
  for (int i = 0; i < height; ++i) {
    // Row i carries the value i + 1, because 0 is what an unwritten row reads as. The slots are
    // then inverted: value 3 found in row 4 means the third row put landed there. This holds up to
    // a height of 255, where the value still fits a byte.
    const uint8_t v = static_cast<uint8_t>(i + 1);
    picture_put_indices(p, &v, 1, nullptr, -1);
  }
  const std::vector<uint8_t> slots = picture_slots(p);
  // A row that never landed keeps -1 and so shows up in the comparison.
  order.assign(height, -1);
  for (int y = 0; y < height; ++y)
    if (slots[y]) order[slots[y] - 1] = y;
  return order;
}

TEST(PictureModel, InterlacedRegionsAreFilledInFourPasses) {
  // With 10 rows the passes take 0 and 8, then 4, then 2 and 6, then the odd rows.
  EXPECT_EQ(row_order(10, true), (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
  EXPECT_EQ(row_order(16, true),
            (std::vector<int>{0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}));
  // There is no row 4, so the second pass is empty and must be skipped without using up a row of
  // pixels.
  EXPECT_EQ(row_order(3, true), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(row_order(1, true), (std::vector<int>{0}));
  EXPECT_EQ(row_order(5, false), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(PictureModel, PixelsPastTheRegionOrThePictureAreDropped) {
  Picture p;
  picture_begin(p, 4, 3, 256, nullptr, false);
  // A region that leaves the picture on the right: each of its rows keeps its place.
  picture_set_region(p, 2, 1, 3, 5, false);
  const std::vector<uint8_t> in(3 * 5 + 4, 7);
  std::vector<uint8_t> rows(in.size());
  // The values 1 to 19 tell the pixels apart: 15 fill the 3 x 5 region and the last 4 are surplus.
  // The region covers columns 2 to 4 of a picture ending at column 3, so its first row keeps 1 and
  // 2, drops 3, and the next row starts with 4.
  std::iota(rows.begin(), rows.end(), 1);
  picture_put_indices(p, rows.data(), rows.size(), nullptr, -1);
  EXPECT_EQ(picture_slots(p), (std::vector<uint8_t>{0, 0, 0, 0,  //
                                                    0, 0, 1, 2,  //
                                                    0, 0, 4, 5}));
  // Rows 3 to 5 of the region lie below the picture; they are dropped but still count towards its
  // end.
  EXPECT_TRUE(p.region.done);
}

TEST(PictureModel, BandsAreBottomUpAndMadeOnlyWhenWritten) {
  Picture p;
  picture_begin(p, 5, 40, 2, nullptr, false);
  // 5 bytes are rounded up to a multiple of 4, and 40 rows in bands of 16 need three bands, the
  // last one partly used.
  EXPECT_EQ(p.stride, 8);
  ASSERT_EQ(p.bands.size(), 3u);
  picture_set_region(p, 0, 17, 5, 1, false);
  const uint8_t ones[5] = {1, 1, 1, 1, 1};
  picture_put_indices(p, ones, 5, nullptr, -1);
  EXPECT_TRUE(p.bands[0].empty());
  EXPECT_TRUE(p.bands[2].empty());
  ASSERT_EQ(p.bands[1].size(), 16u * 8);
  // Row 17 is row 1 of its band, stored as the band's row 14 from the start.
  EXPECT_EQ(p.bands[1][14 * 8], 1);
  EXPECT_EQ(p.bands[1][14 * 8 + 4], 1);
  // Byte 5 is padding up to the stride and stays zero.
  EXPECT_EQ(p.bands[1][14 * 8 + 5], 0);

  // A header asking for more than the cap is held at the cap, and nothing is made.
  Picture big;
  picture_begin(big, 65535, 65535, 256, nullptr, false);
  EXPECT_TRUE(big.clipped);
  EXPECT_EQ(big.width, kMaxPictureSide);
  EXPECT_EQ(big.height, kMaxPictureSide);
  for (const auto& band : big.bands) EXPECT_TRUE(band.empty());
  // Zero means the 320 x 200 of the first screens.
  picture_begin(p, 0, 0, 0, nullptr, false);
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 200);
  // A colour count of 0 makes a true colour picture, so a row takes 320 * 3 bytes.
  EXPECT_EQ(p.row_bytes, 960u);
}

TEST(PictureModel, PalettesMergeEqualEntriesAndRampsGrey) {
  Picture p;
  const uint8_t rgb[] = {10, 20, 30, 40, 50, 60, 10, 20, 30, 70, 80, 90};
  // The map leads from the file's indices to the merged slots: entry 2 repeats entry 0 and shares
  // its slot, and entry 3 moves down to slot 2, leaving no gap.
  const uint8_t* map = picture_begin(p, 2, 1, 4, rgb, true);
  EXPECT_EQ(p.palette_count, 4);
  EXPECT_EQ(p.distinct_count, 3);
  EXPECT_EQ((std::vector<int>{map[0], map[1], map[2], map[3]}), (std::vector<int>{0, 1, 0, 2}));
  PictureView v;
  view_resize(v, p, 2, 1);
  // The caption gives both counts, 4 entries in the file and 3 distinct ones in brackets.
  EXPECT_EQ(view_caption(p, v), "ZView:  2x1x4 [3] 1.00:1.00");
  const uint8_t both[] = {0, 2};
  picture_put_indices(p, both, 2, map, -1);
  RgbaImage out;
  view_compose(p, v, out);
  EXPECT_EQ(out.rgba, (std::vector<uint8_t>{10, 20, 30, 255, 10, 20, 30, 255}));

  // Without palette data: a grey ramp of the count.
  picture_begin(p, 1, 1, 3, nullptr, true);
  // The middle level would be 127.5 and is cut to 127.
  EXPECT_EQ((std::vector<int>(p.palette.begin(), p.palette.begin() + 9)),
            (std::vector<int>{0, 0, 0, 127, 127, 127, 255, 255, 255}));
}

TEST(PictureModel, GreyScaleOfPaletteAndTrueColour) {
  EXPECT_EQ(picture_grey_level(255, 0, 0), 91);
  EXPECT_EQ(picture_grey_level(0, 255, 0), 135);
  EXPECT_EQ(picture_grey_level(0, 0, 255), 27);
  // The pure levels above add up to 253, so a mixed colour's level cannot be had by adding the
  // levels of its parts.
  EXPECT_EQ(picture_grey_level(255, 255, 255), 255);
  Picture p;
  const uint8_t red[] = {255, 0, 0};
  picture_begin(p, 1, 1, 1, red, false);
  const uint8_t zero = 0;
  picture_put_indices(p, &zero, 1, nullptr, -1);
  PictureView v;
  v.grey = true;
  view_resize(v, p, 1, 1);
  RgbaImage out;
  view_compose(p, v, out);
  EXPECT_EQ(out.rgba, (std::vector<uint8_t>{91, 91, 91, 255}));
  // A count of 0 begins a true colour picture, filled by picture_put_rgb. The view needs no new
  // size, as both pictures are 1 x 1.
  picture_begin(p, 1, 1, 0, nullptr, false);
  picture_put_rgb(p, red, 1);
  view_compose(p, v, out);
  EXPECT_EQ(out.rgba, (std::vector<uint8_t>{91, 91, 91, 255}));
  // Grey is applied while composing and the picture keeps its colours, so clearing the flag brings
  // the red back.
  v.grey = false;
  view_compose(p, v, out);
  EXPECT_EQ(out.rgba, (std::vector<uint8_t>{255, 0, 0, 255}));
}

// A 320 x 200 picture whose pixel (x, y) has slot (x + y) % 256.
Picture diagonal_picture() {
  Picture p;
  picture_begin(p, 320, 200, 256, nullptr, false);
  std::vector<uint8_t> row(320);
  // No region is set, so the rows fill the whole picture from the top.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) row[x] = static_cast<uint8_t>(x + y);
    picture_put_indices(p, row.data(), row.size(), nullptr, -1);
  }
  return p;
}

TEST(PictureView, ZoomStepsScaleEveryPixel) {
  const Picture p = diagonal_picture();
  PictureView v;
  view_zoom(v, p, 200);
  EXPECT_EQ(v.width, 640);
  EXPECT_EQ(v.height, 400);
  RgbaImage out;
  view_compose(p, v, out);
  // One flag gathers 256000 comparisons, so a fault gives one failure. Comparing the red byte with
  // the slot works because the default ramp of 256 gives slot n the grey level n.
  bool every_pixel_2x2 = true;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x)
      every_pixel_2x2 &= out.rgba[(y * 640 + x) * 4] == static_cast<uint8_t>(x / 2 + y / 2);
  EXPECT_TRUE(every_pixel_2x2);
  EXPECT_EQ(view_caption(p, v), "ZView:  320x200x256 [256] 2.00:2.00");
  for (int percent : kZoomSteps) {
    view_zoom(v, p, percent);
    EXPECT_EQ(v.width, 320 * percent / 100);
    EXPECT_EQ(v.one_to_one, percent == 100);
  }
  view_zoom(v, p, 25);
  view_compose(p, v, out);
  // At 25 % the window is 80 wide, and its pixel (3, 10) shows the picture's pixel (12, 40), level
  // 52.
  EXPECT_EQ(out.rgba[(10 * 80 + 3) * 4], static_cast<uint8_t>(12 + 40));
}

TEST(PictureView, MirroringTurnsColumnsAndRows) {
  const Picture p = diagonal_picture();
  PictureView v;
  v.mirror_x = true;
  view_resize(v, p, 320, 200);
  RgbaImage out;
  view_compose(p, v, out);
  EXPECT_EQ(out.rgba[0], static_cast<uint8_t>(319));  // leftmost shows the rightmost column
  // Column 10 shows column 319 - 10 = 309; with row 5 that is 314, which wraps to 58 in a byte.
  EXPECT_EQ(out.rgba[(5 * 320 + 10) * 4], static_cast<uint8_t>(309 + 5));
  v.mirror_x = false;
  v.mirror_y = true;
  view_resize(v, p, 640, 400);
  view_compose(p, v, out);
  EXPECT_EQ(out.rgba[0], static_cast<uint8_t>(199));
  // The last window pixel shows column 319 of row 0, since the rows alone are turned here.
  EXPECT_EQ(out.rgba[(399 * 640 + 639) * 4], static_cast<uint8_t>(319));
}

TEST(PictureView, RowsWrittenRepaintTheWindowRowsShowingThem) {
  const Picture p = diagonal_picture();
  PictureView v;
  int first = 0, last = 0;
  view_zoom(v, p, 200);
  // Both ranges include their ends: at 200 % row 10 covers window rows 20 and 21, and row 11
  // covers 22 and 23.
  ASSERT_TRUE(view_window_rows(v, 10, 11, first, last));
  EXPECT_EQ(first, 20);
  EXPECT_EQ(last, 23);
  v.mirror_y = true;
  view_zoom(v, p, 50);
  ASSERT_TRUE(view_window_rows(v, 0, 1, first, last));
  EXPECT_EQ(first, 99);  // the top rows at the bottom
  EXPECT_EQ(last, 99);
  // At 50 % window row 99 shows picture row 0 and no window row shows row 1, so a change to row 1
  // alone asks for no repaint.
  EXPECT_FALSE(view_window_rows(v, 1, 1, first, last));  // halved away
}

TEST(PictureFormat, ByNameAndByFirstBytes) {
  EXPECT_EQ(picture_format_of_name("BILD.GIF"), PictureFormat::kGif);
  EXPECT_EQ(picture_format_of_name("bild.jpg"), PictureFormat::kJpeg);
  EXPECT_EQ(picture_format_of_name("BILD.BMP"), PictureFormat::kUnsupported);
  EXPECT_EQ(picture_format_of_name("BILD.PCX"), PictureFormat::kUnsupported);
  // Without a dot there is no extension, even if the whole name reads like one.
  EXPECT_EQ(picture_format_of_name("GIF"), PictureFormat::kUnsupported);
  const uint8_t gif[] = {'G', 'I', 'F', '8', '7', 'a'}, jpeg[] = {0xFF, 0xD8, 0xFF};
  const uint8_t bmp[] = {'B', 'M', 0}, pcx[] = {0x0A, 5, 1};
  EXPECT_EQ(picture_format_of_bytes(gif, sizeof gif), PictureFormat::kGif);
  EXPECT_EQ(picture_format_of_bytes(jpeg, sizeof jpeg), PictureFormat::kJpeg);
  EXPECT_EQ(picture_format_of_bytes(bmp, sizeof bmp), PictureFormat::kUnsupported);
  // BMP and PCX are recognised although no reader exists for them, so they can be told apart from
  // unknown data.
  EXPECT_TRUE(picture_is_bmp_or_pcx(bmp, sizeof bmp));
  EXPECT_TRUE(picture_is_bmp_or_pcx(pcx, sizeof pcx));
  EXPECT_FALSE(picture_is_bmp_or_pcx(gif, sizeof gif));
  EXPECT_STREQ(kUnsupportedFormatText, "Bildformat ist noch nicht unterstützt!");
}

}  // namespace
