// The GIF reader on real files, on files written here to show one rule each, fed in
// pieces, and on files cut short, corrupt or hostile.
#include <gtest/gtest.h>

#include "gif_builder.h"
#include "picture/gif_decoder.h"
#include "picture/picture_view.h"

namespace {

using namespace zeti;
using zeti_test::GifBuilder;
using zeti_test::picture_slots;

std::vector<uint8_t> bytes_of(const std::string& name) {
  return zeti_test::test_data("gif/" + name);
}

struct Decoded {
  bool ok = false;
  std::string message;
  Picture picture;
  RgbaImage image;  // at 100 %, never-written pixels transparent
};

// Fed in pieces of `piece` bytes (0: whole).
Decoded decode(const std::vector<uint8_t>& file, size_t piece = 0, bool first_only = true,
               const uint8_t* font = nullptr) {
  Decoded r;
  r.picture.track_coverage = true;
  auto d = std::make_unique<GifDecoder>();
  d->first_image_only = first_only;
  d->font = font;
  gif_start(*d, r.picture);
  if (!piece) piece = file.size() ? file.size() : 1;
  for (size_t i = 0; i < file.size(); i += piece)
    gif_feed(*d, file.data() + i, std::min(piece, file.size() - i));
  r.ok = gif_finish(*d);
  r.message = d->message;
  PictureView v;
  view_resize(v, r.picture, r.picture.width, r.picture.height);
  view_compose(r.picture, v, r.image);
  return r;
}

using Rgba = std::vector<uint8_t>;
Rgba px(std::initializer_list<std::array<uint8_t, 4>> pixels) {
  Rgba out;
  for (const auto& p : pixels) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The real files, each fed whole, byte by byte and in two pieces at every offset.
TEST(GifDecoder, RealFilesGiveTheirPicturesInAnyPieces) {
  struct Case {
    const char* file;
    int width, height;
    Rgba pixels;  // empty: checked through md5-free properties below
  };
  const Case cases[] = {
      {"pygif_depth1.gif", 1, 1, px({{255, 255, 255, 255}})},
      // The local table's white, not the global table's green.
      {"pygif_local-color-table.gif", 1, 1, px({{255, 255, 255, 255}})},
      // Index 0 is transparent: its pixel stays unwritten.
      {"pygif_transparent.gif", 2, 2,
       px({{0, 0, 0, 0}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}})},
      {"pygif_animation.gif", 2, 2,
       px({{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}})},
      {"pygif_interlace.gif", 16, 16, {}},
      {"pygif_plain-text.gif", 40, 8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> file = bytes_of(c.file);
    ASSERT_FALSE(file.empty());
    const Decoded whole = decode(file);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.message, "");
    EXPECT_EQ(whole.picture.width, c.width);
    EXPECT_EQ(whole.picture.height, c.height);
    EXPECT_EQ(whole.picture.caption_name, "GIF89a");
    if (!c.pixels.empty()) {
      EXPECT_EQ(whole.image.rgba, c.pixels);
    }
    EXPECT_EQ(decode(file, 1).image.rgba, whole.image.rgba);
    for (size_t cut = 1; cut < file.size(); ++cut) {
      Decoded split;
      split.picture.track_coverage = true;
      auto d = std::make_unique<GifDecoder>();
      d->first_image_only = true;
      gif_start(*d, split.picture);
      gif_feed(*d, file.data(), cut);
      gif_feed(*d, file.data() + cut, file.size() - cut);
      gif_finish(*d);
      ASSERT_EQ(picture_slots(split.picture), picture_slots(whole.picture)) << "cut at " << cut;
    }
  }
  // The interlaced file is a smooth ramp down its rows: each row's red is above the
  // one before (rows out of order would break the ramp).
  const Decoded ramp = decode(bytes_of("pygif_interlace.gif"));
  for (int y = 1; y < 16; ++y)
    EXPECT_GT(ramp.image.rgba[(y * 16) * 4], ramp.image.rgba[((y - 1) * 16) * 4]) << y;
}

const std::vector<uint8_t> kFour = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};

// A file that grows while it is read: each piece draws its rows, and only those are
// reported changed for the window to repaint.
TEST(GifDecoder, AGrowingFileReportsTheRowsEachPieceDrew) {
  const std::vector<uint8_t> file = GifBuilder()
                                        .header(4, 40, kFour)
                                        .image(0, 0, 4, 40, std::vector<uint8_t>(160, 1))
                                        .trailer()
                                        .bytes;
  Picture p;
  auto d = std::make_unique<GifDecoder>();
  gif_start(*d, p);
  int top = 0, bottom = 0, next_row = 0;
  const size_t header = 13 + 12;  // a new picture is changed as a whole
  gif_feed(*d, file.data(), header);
  ASSERT_TRUE(picture_take_changed_rows(p, top, bottom));
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 39);
  int pieces_drawing = 0;
  for (size_t i = header; i < file.size(); i += 16) {
    gif_feed(*d, file.data() + i, std::min<size_t>(16, file.size() - i));
    if (!picture_take_changed_rows(p, top, bottom)) continue;
    EXPECT_EQ(top, next_row);
    next_row = bottom + 1;
    ++pieces_drawing;
  }
  EXPECT_GT(pieces_drawing, 3);
  EXPECT_TRUE(gif_finish(*d));
  EXPECT_EQ(d->message, "");
  EXPECT_EQ(next_row, 40);
}

TEST(GifDecoder, AllImagesOfAnAnimationDrawOverEachOther) {
  const std::vector<uint8_t> file = GifBuilder()
                                        .header(2, 1, kFour)
                                        .image(0, 0, 2, 1, {1, 1})
                                        .image(1, 0, 1, 1, {2})
                                        .trailer()
                                        .bytes;
  EXPECT_EQ(picture_slots(decode(file, 0, true).picture), (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(picture_slots(decode(file, 0, false).picture), (std::vector<uint8_t>{1, 2}));
}

// With merged palette entries the transparent one is still told apart by its GIF
// index: merging must not make the pixels of its equal twin transparent too.
TEST(GifDecoder, TransparencyFollowsTheGifIndexNotTheMergedSlot) {
  const std::vector<uint8_t> table = {9, 9, 9, 9, 9, 9, 255, 0, 0, 0, 255, 0};
  const std::vector<uint8_t> file = GifBuilder()
                                        .header(3, 1, table)
                                        .image(0, 0, 3, 1, {2, 2, 2})
                                        .graphic_control(1)
                                        .image(0, 0, 3, 1, {0, 1, 3})
                                        .trailer()
                                        .bytes;
  const Decoded r = decode(file, 0, false);
  EXPECT_EQ(r.picture.distinct_count, 3);
  EXPECT_EQ(r.image.rgba, px({{9, 9, 9, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}}));
}

TEST(GifDecoder, ImagesPartlyOutsideTheScreenKeepTheirRows) {
  const std::vector<uint8_t> file =
      GifBuilder().header(3, 2, kFour).image(1, 0, 3, 2, {1, 2, 3, 3, 2, 1}).trailer().bytes;
  EXPECT_EQ(picture_slots(decode(file).picture), (std::vector<uint8_t>{0, 1, 2, 0, 3, 2}));
}

// The 8 x 8 text font: glyph 'A' is a frame, every other glyph empty.
std::vector<uint8_t> test_font() {
  std::vector<uint8_t> font(2048, 0);
  const uint8_t a[8] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  std::copy(a, a + 8, font.begin() + 'A' * 8);
  return font;
}

TEST(GifDecoder, PlainTextCellsScaleTheGlyph) {
  const std::vector<uint8_t> font = test_font();
  auto text = [&](int cell, const std::string& s, int grid_width) {
    const std::vector<uint8_t> file = GifBuilder()
                                          .header(32, 32, kFour)
                                          .plain_text(0, 0, grid_width, 32, cell, cell, 1, 2, s)
                                          .trailer()
                                          .bytes;
    return picture_slots(decode(file, 0, false, font.data()).picture);
  };
  // 16 x 16: every glyph pixel a 2 x 2 block; the frame is two pixels thick.
  const std::vector<uint8_t> big = text(16, "A", 32);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool edge = x < 2 || x >= 14 || y < 2 || y >= 14;
      ASSERT_EQ(big[y * 32 + x], edge ? 1 : 2) << x << "," << y;
    }
  }
  // 4 x 4: the upper left quarter; the second character follows in the grid's row,
  // the third wraps to the next row of cells.
  const std::vector<uint8_t> small = text(4, "AAA", 8);
  const std::vector<uint8_t> quarter = {1, 1, 1, 1, 1, 2, 2, 2, 1, 2, 2, 2, 1, 2, 2, 2};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(small[y * 32 + x], quarter[y * 4 + x]);
      EXPECT_EQ(small[y * 32 + x + 4], quarter[y * 4 + x]);
      EXPECT_EQ(small[(y + 4) * 32 + x], quarter[y * 4 + x]);
      EXPECT_EQ(small[y * 32 + x + 8], 0);
    }
  }
  // Without the font the cells get the background.
  const std::vector<uint8_t> file =
      GifBuilder().header(8, 8, kFour).plain_text(0, 0, 8, 8, 8, 8, 1, 2, "A").trailer().bytes;
  EXPECT_EQ(picture_slots(decode(file).picture), std::vector<uint8_t>(64, 2));
}

TEST(GifDecoder, BadFilesKeepWhatWasDecodedAndSaySo) {
  const GifBuilder good =
      GifBuilder().header(4, 4, kFour).image(0, 0, 4, 4, std::vector<uint8_t>(16, 3));
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool picture;
    const char* message;
  };
  std::vector<uint8_t> truncated = good.bytes;
  truncated.resize(truncated.size() - 6);
  std::vector<uint8_t> long_table = GifBuilder().header(4, 4, {}).bytes;
  long_table[10] = 0xF7;  // a table of 768 bytes in a file of 13
  // Codes past the next free entry: clear, literal 1, then code 7 with next = 6.
  const std::vector<uint8_t> bad_code = {0xCC, 0x01};
  const Case cases[] = {
      {"cut short", truncated, true, "GIF-Bilddaten unvollständig: das Bild endet vorzeitig"},
      {"not a GIF",
       {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       false,
       "Keine GIF-Datei (sie beginnt nicht mit \"GIF\")"},
      {"table larger than the file", long_table, false,
       "GIF-Datei unvollständig: sie endet vorzeitig"},
      {"code out of range", GifBuilder().header(4, 4, kFour).raw_image(4, 4, 2, bad_code).bytes,
       true, "GIF-Bilddaten fehlerhaft (LZW-Code außerhalb der Tabelle)"},
      {"code size 12", GifBuilder().header(4, 4, kFour).raw_image(4, 4, 12, {0xFF}).bytes, true,
       "GIF-Bilddaten fehlerhaft (ungültige LZW-Codegröße)"},
      {"no colour table", GifBuilder().header(2, 1, {}).image(0, 0, 2, 1, {1, 1}).trailer().bytes,
       false, "GIF-Datei ohne Farbtabelle: kein Bild"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded r = decode(c.file);
    EXPECT_EQ(r.ok, c.picture);
    EXPECT_EQ(r.message, c.message);
  }
  // The pixels before the cut are there.
  const std::vector<uint8_t> part = picture_slots(decode(truncated).picture);
  EXPECT_EQ(part[0], 3);
  EXPECT_EQ(part[15], 0);
  // A full table stays as it is: code 4095 twice would point at itself in a decoder
  // that kept overwriting its last entry, and loop.
  std::vector<uint8_t> codes;
  {
    uint32_t bits = 0;
    int count = 0, width = 3, next = 6, limit = 8;
    auto put = [&](int code) {
      bits |= static_cast<uint32_t>(code) << count;
      for (count += width; count >= 8; count -= 8, bits >>= 8)
        codes.push_back(static_cast<uint8_t>(bits));
    };
    put(4);
    put(1);
    while (next < 4096) {
      put(1);
      if (++next >= limit && width < 12) ++width, limit <<= 1;
    }
    put(4095);
    put(4095);
    put(5);
    if (count) codes.push_back(static_cast<uint8_t>(bits));
  }
  const Decoded full =
      decode(GifBuilder().header(4096, 2, kFour).raw_image(4096, 2, 2, codes).trailer().bytes);
  EXPECT_TRUE(full.ok);
  EXPECT_EQ(full.message, "GIF-Bilddaten unvollständig: das Bild endet vorzeitig");
  // A giant screen holds only the bands drawn into.
  std::vector<uint8_t> giant = GifBuilder().header(65535, 65535, kFour).bytes;
  giant.insert(giant.end(), {0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0});
  const Decoded g = decode(giant);
  EXPECT_TRUE(g.picture.clipped);
  size_t made = 0;
  for (const auto& band : g.picture.bands) made += !band.empty();
  EXPECT_EQ(made, 1u);
}

}  // namespace
