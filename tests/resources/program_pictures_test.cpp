// The bitmaps, icons and the viewer's menu of ZETI.RES.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/bitmap.h"
#include "download/menu_template.h"
#include "download/resource_file.h"
#include "support/test_dialog_host.h"

namespace {

class ProgramPictures : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(zeti_test::load_program_resources(file_)); }
  zeti::ResourceFile file_;
};

TEST_F(ProgramPictures, BitmapsHaveTheSizesTheirPaintersAssume) {
  struct {
    int number, width, height;
  } cases[] = {
      {4005, 384, 240},  // glyph atlas: 640 glyphs of 12 x 12, 32 per row
      {4025, 24, 24},
      {4003, 24, 24},
      {4027, 24, 24},
      {4006, 24, 24},
      // status lamps of the items 12204 to 12209
      {4018, 24, 30},
      {4017, 24, 30},
      {4019, 24, 30},
      {4022, 24, 30},
      {4021, 24, 30},
      {4020, 24, 30},
      // toolbar buttons
      {4010, 40, 40},
      {4001, 40, 40},
      {4009, 40, 40},
      {4011, 40, 40},
      {4015, 40, 40},
      {4030, 40, 40},
      {4036, 40, 40},
      {4014, 40, 40},
      {4033, 40, 40},
      {4031, 40, 40},
      {4029, 40, 40},
      {4023, 40, 40},
      {4028, 40, 40},
      {4035, 40, 40},
      {4034, 40, 40},
      {4024, 40, 40},
  };
  for (const auto& c : cases) {
    zeti::ResourceEntry e;
    ASSERT_TRUE(zeti::find_resource(file_, zeti::kResBitmap, uint16_t(c.number), e)) << c.number;
    zeti::DibInfo info;
    ASSERT_TRUE(zeti::dib_parse(zeti::res_data(file_, e), info)) << c.number;
    EXPECT_EQ(info.width, c.width) << c.number;
    EXPECT_EQ(std::abs(info.height), c.height) << c.number;
  }
  // A button whose bitmap is missing draws nothing: 4012 stays out.
  zeti::ResourceEntry e;
  EXPECT_FALSE(zeti::find_resource(file_, zeti::kResBitmap, 4012, e));
}

// Whether pixel (x, y) of a 1-bit bottom-up bitmap is set (colour 1).
bool mono_pixel(std::span<const uint8_t> data, const zeti::DibInfo& info, int x, int y) {
  size_t row = size_t(info.height > 0 ? info.height - 1 - y : y);
  return data[info.pixels_offset + row * info.stride + size_t(x / 8)] & (0x80 >> (x % 8));
}

TEST_F(ProgramPictures, GlyphAtlasPlacesGlyphNAtItsCell) {
  zeti::ResourceEntry e;
  ASSERT_TRUE(zeti::find_resource(file_, zeti::kResBitmap, 4005, e));
  auto data = zeti::res_data(file_, e);
  zeti::DibInfo info;
  ASSERT_TRUE(zeti::dib_parse(data, info));
  ASSERT_EQ(info.bit_count, 1);
  auto ink = [&](int glyph) {
    int n = 0, x0 = (glyph % 32) * 12, y0 = (glyph / 32) * 12;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) n += mono_pixel(data, info, x0 + x, y0 + y);
    return n;
  };
  EXPECT_EQ(ink(32), 0);          // blank
  EXPECT_GT(ink(65), 10);         // 'A'
  EXPECT_GT(ink(374), 10);        // the INI key symbol
  EXPECT_EQ(ink(416 + 63), 144);  // the full mosaic block fills its cell
  EXPECT_NE(ink(73), ink(87));    // 'I' and 'W' differ: no glyph shift
}

TEST_F(ProgramPictures, IconsOfTheProgramAndTheTransferWindows) {
  for (int number : {5001, 5002, 5004}) {
    zeti::ResourceEntry e;
    EXPECT_TRUE(zeti::find_resource(file_, zeti::kResGroupIcon, uint16_t(number), e)) << number;
  }
}

TEST_F(ProgramPictures, ViewerMenuOpensWithItsCommands) {
  zeti::ResourceEntry e;
  ASSERT_TRUE(zeti::find_resource(file_, zeti::kResMenu, 127, e));
  zeti::MenuTemplate menu;
  ASSERT_TRUE(zeti::menu_template_parse(zeti::res_data(file_, e), menu));
  ASSERT_FALSE(menu.items.empty());
  // A click into the viewer opens the first popup: it holds every command.
  const zeti::MenuItem& first = menu.items.front();
  ASSERT_TRUE(first.flags & zeti::kMenuPopup);
  std::vector<std::pair<int, std::string>> got;
  for (const zeti::MenuItem& item : first.children)
    if (item.id) got.emplace_back(item.id, item.text);
  const std::vector<std::pair<int, std::string>> want = {
      {20061, "Bild &laden"},
      {20062, "Bild &speichern"},
      {20090, "Als &PNG speichern"},  // the picture kept as PNG
      {20063, "Bild ins &Clipboard"},
      {20064, "&JPEG Optionen"},
      {20065, "&Graustufen"},
      {20066, "&Horizontal spiegeln"},
      {20067, "&Vertikal spiegeln"},
      {20068, "25 %"},
      {20069, "50 %"},
      {20070, "75 %"},
      {20071, "100 %"},
      {20072, "125 %"},
      {20073, "150 %"},
      {20074, "175 %"},
      {20075, "200 %"},
  };
  EXPECT_EQ(got, want);
}

}  // namespace
