// decode_bytes draws a cell that several bytes change once, when the call ends or
// before anything else draws; decode_byte draws after every byte. The pixels must not
// tell the two apart: the test pages and streams that scroll, move the cursor, flash
// and change sizes next to waiting text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/page_image.h"
#include "display/page_view.h"
#include "test_pages.h"

namespace {

// Cursor positioning: 0x1F, then the row, then the column, each counted from 0x41. The arguments
// come the other way round, so at(4, 3) gives 0x1F 0x44 0x45.
std::string at(int column, int row) {
  return std::string("\x1f") + char(0x41 + row) + char(0x41 + column);
}

// Decodes the bytes on a fresh view in one of the two ways, lets the flash clock tick, and returns
// the picture.
zeti::RgbImage compose(bool byte_by_byte, const std::string& bytes, int blinks) {
  auto view = zeti::page_view_new();
  // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_TRUE(zeti::page_view_start(*view, ZETI_FONT_DIR, 504, 264))
      << view->renderer.fonts.message;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (byte_by_byte) {
    for (size_t i = 0; i < bytes.size(); ++i) zeti::decode_byte(view->decoder, data[i]);
  } else {
    zeti::decode_bytes(view->decoder, data, bytes.size());
  }
  for (int i = 0; i < blinks; ++i) zeti::blink_tick(view->decoder);
  // Flushed before the image is composed, so that no drawing is still pending in the renderer.
  view->renderer.flush();
  zeti::RgbImage image;
  zeti::compose_page_image(view->decoder, view->renderer.geometry, image);
  return image;
}

TEST(BatchedDrawing, ByteByByteGivesTheSamePixels) {
  std::vector<std::pair<std::string, std::string>> streams;
  for (const zeti_test::TestPage& page : zeti_test::test_pages())
    streams.emplace_back(page.name, page.bytes);
  const std::string text = "\x83Zeile mit Text \x86und Farbe";
  // The second text stands on the last row, 23, so each of the two line feeds after it scrolls the
  // page.
  streams.emplace_back("scrolling up over waiting text",
                       "\x0c" + at(0, 22) + text + at(0, 23) + text + "\x0a\x0a" + text);
  // The bytes after 0x9B read "3;10U", an area from row 3 to row 10 counted from 1. These are rows
  // 2 and 9 for at(), where the two texts go. The 0x0B is sent from the area's top row.
  streams.emplace_back("scrolling down in an area", "\x0c\x9b\x33\x3b\x31\x30\x55" + at(0, 2) +
                                                        text + at(0, 9) + text + at(0, 2) + "\x0b" +
                                                        text);
  streams.emplace_back("a double height over waiting text",
                       "\x0c" + at(0, 5) + text + at(0, 4) + "\x8dHOCH" + at(2, 5) + "x");
  streams.emplace_back("the cursor over waiting text",
                       "\x0c" + at(0, 3) + text + at(4, 3) + "\x11");
  streams.emplace_back("a clear between", "\x0c" + text + "\x0c" + at(3, 1) + text + "\x18");
  streams.emplace_back("flashing text", "\x0c" + at(0, 1) + "\x88\x82" + text + "\x89 ruhig");
  for (const auto& [name, bytes] : streams) {
    // Without a tick the result of decoding alone is compared; after three, flashing cells have
    // been redrawn as well.
    for (int blinks : {0, 3}) {
      const zeti::RgbImage batched = compose(false, bytes, blinks);
      const zeti::RgbImage single = compose(true, bytes, blinks);
      // The sizes are compared too, since equal pixel data alone would not show a different width
      // and height.
      EXPECT_TRUE(batched.width == single.width && batched.height == single.height &&
                  batched.rgb == single.rgb)
          << name << ", after " << blinks << " blinks";
    }
  }
}

}  // namespace
