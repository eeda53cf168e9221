// Golden images: the shared test pages rendered and composed as the page window
// shows them, compared pixel by pixel with tests/display/golden/*.png.
// ZETI_REGENERATE_GOLDEN=1 writes the images (and the pages as .cept files) anew;
// look at every changed image before committing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "display/page_image.h"
#include "display/page_view.h"
#include "display/png_file.h"
#include "test_pages.h"

namespace {

using zeti::RgbImage;

// One rendering to check. The page is looked up by name among the test pages; the image names both
// the golden PNG and the test instance, so two cases may share a page but not an image. The rows
// of kCases fill the fields by position, which makes the order of the fields part of the table.
struct GoldenCase {
  const char* page;
  const char* image;
  int width = 504, height = 264;  // the client area; the layout picks the font
  int phase = 0;
  bool reveal = false, no_attributes = false, unboxed = false;
};

// 40 columns of 24 pixels are 960 and 24 rows are 576; 24 more each way leave a margin of 12 on
// every side. The default 504 x 264 does the same for 12 x 10 cells.
constexpr int kLargeWidth = 984, kLargeHeight = 600;  // 24 x 24 cells and a margin

const GoldenCase kCases[] = {
    {"text", "text_12x10"},
    {"text", "text_24x24", kLargeWidth, kLargeHeight},
    {"attributes", "attributes_phase0"},
    {"attributes", "attributes_phase2", 504, 264, 2},
    {"attributes", "attributes_phase4", 504, 264, 4},
    {"attributes", "attributes_reveal", 504, 264, 0, true},
    {"attributes", "attributes_no_attributes", 504, 264, 0, false, true},
    {"attributes", "attributes_unboxed", 504, 264, 0, false, false, true},
    {"mosaics", "mosaics_12x10"},
    {"mosaics", "mosaics_24x24", kLargeWidth, kLargeHeight},
    {"drcs", "drcs_12x10"},
    {"drcs", "drcs_24x24", kLargeWidth, kLargeHeight},
    {"columns80", "columns80_6x10"},
    {"rows20", "rows20_12x12"},
};

// Only the exact value 1 switches to writing; unset or anything else compares.
bool regenerating() {
  const char* v = std::getenv("ZETI_REGENERATE_GOLDEN");
  return v && std::string(v) == "1";
}

std::string source_path(const std::string& relative) {
  return std::string(ZETI_SOURCE_DIR) + "/tests/display/" + relative;
}

// Options and phase are set before the first byte is decoded, so the whole page is drawn under
// them. A failed start is recorded with EXPECT, because ASSERT cannot be used in a function that
// returns a value.
RgbImage render(const GoldenCase& c) {
  auto view = zeti::page_view_new();
  view->decoder.options.concealed = c.reveal ? 1 : 0;
  view->decoder.options.attributes = c.no_attributes ? 1 : 0;
  // Turned round against the other two flags: boxed is on unless the case asks for unboxed.
  view->decoder.options.boxed = c.unboxed ? 0 : 1;
  view->renderer.phase = c.phase;
  EXPECT_TRUE(zeti::page_view_start(*view, ZETI_FONT_DIR, c.width, c.height))
      << view->renderer.fonts.message;
  const std::string& bytes = zeti_test::test_page(c.page);
  zeti::decode_bytes(view->decoder, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  view->renderer.flush();
  RgbImage image;
  zeti::compose_page_image(view->decoder, view->renderer.geometry, image);
  return image;
}

class GoldenImage : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenImage, MatchesPixelForPixel) {
  const GoldenCase& c = GetParam();
  const RgbImage actual = render(c);
  const std::string golden = source_path(std::string("golden/") + c.image + ".png");
  std::string error;
  if (regenerating()) {
    ASSERT_TRUE(zeti::png_write(golden, actual, &error)) << error;
    // Skipped and not passed, since nothing was compared in this run.
    GTEST_SKIP() << "written " << golden;
  }
  RgbImage expected;
  ASSERT_TRUE(zeti::png_read(golden, expected, &error)) << error;
  // Both sizes must match before the loop, which indexes the expected bytes by the length of the
  // actual ones.
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  long differing = 0, first = -1;
  for (size_t i = 0; i < actual.rgb.size(); i += 3) {
    if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
        actual.rgb[i + 2] != expected.rgb[i + 2]) {
      // Three bytes make a pixel, so i / 3 is its index, from which the message derives the
      // position: at width 504, index 1010 is (2, 2).
      if (first < 0) first = static_cast<long>(i / 3);
      ++differing;
    }
  }
  if (differing) {
    // The rendering goes to the build tree, which leaves the golden image in place for comparison.
    const std::string dir = std::string(ZETI_BINARY_DIR) + "/golden-actual";
    std::filesystem::create_directories(dir);
    zeti::png_write(dir + "/" + c.image + ".png", actual, nullptr);
    ADD_FAILURE() << differing << " pixels differ, the first at (" << first % actual.width << ", "
                  << first / actual.width << "); the rendering is in " << dir;
  }
}

INSTANTIATE_TEST_SUITE_P(TestPages, GoldenImage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                           // GoogleTest takes only letters, digits and underscores in these names
                           // and wants each of them once, which binds the image names in kCases
                           // too.
                           return std::string(info.param.image);
                         });

// The pages as files, for zeti-tool cept2png and the front end's smoke test.
TEST(TestPageFiles, AreTheStreamsOfTheTable) {
  for (const zeti_test::TestPage& page : zeti_test::test_pages()) {
    const std::string path = source_path(std::string("pages/") + page.name + ".cept");
    if (regenerating()) {
      // Binary mode, as the pages are byte streams full of control codes that must not be
      // translated.
      std::ofstream(path, std::ios::binary) << page.bytes;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators keep whitespace and control bytes. A file that cannot be opened
    // reads as an empty string and so differs from any page with content. The extra parentheses
    // keep the line from being parsed as a function declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, page.bytes) << path << " is stale: regenerate with ZETI_REGENERATE_GOLDEN=1";
  }
}

}  // namespace
