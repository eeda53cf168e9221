// Decoding and rendering whole pages into the pixel rows: a full 40 x 24 page of text
// and mosaics, at the 1:1 cell size 12 x 10 and at 24 x 24. Reports pages per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "display/font_list.h"
#include "display/page_view.h"

namespace {

std::string at(int column, int row) {
  return std::string("\x1f") + char(0x41 + row) + char(0x41 + column);
}

// Every cell of the page written: text rows with colours, mosaic rows contiguous
// and separated.
std::string full_page() {
  std::string p = "\x0c";
  // 39 cells a row: the cursor never leaves the last row, so the page does not scroll.
  const std::string text = "Bildschirmtext Angebote und Preise 123";
  for (int row = 0; row < 24; ++row) {
    p += at(0, row);
    if (row % 2 == 0) {
      p += char(0x81 + row % 7) + text;
    } else {
      // Mosaic colour, lining on every other mosaic row (separated), then mosaics.
      p += char(0x91 + row % 7);
      const int count = row % 4 == 3 ? 37 : 38;
      if (row % 4 == 3) p += "\x9a";
      for (int k = 0; k < count; ++k) p += char(k % 2 ? 0x21 + (k * 7 + row) % 31 : 0x60 + k % 32);
    }
  }
  return p + "\x1a";
}

void render_pages(benchmark::State& state, int width, int height) {
  int index = -1;
  for (int i = 0; i < zeti::kFontCount; ++i)
    if (zeti::kFontList[i].width == width && zeti::kFontList[i].height == height) index = i;
  auto view = zeti::page_view_new();
  if (!zeti::page_view_start(*view, ZETI_FONT_DIR, 1200, 700, index)) {
    state.SkipWithError(view->renderer.fonts.message.c_str());
    return;
  }
  const std::string page = full_page();
  const auto* bytes = reinterpret_cast<const uint8_t*>(page.data());
  for (auto _ : state) {
    zeti::decode_bytes(view->decoder, bytes, page.size());
    benchmark::DoNotOptimize(view->decoder.page.pixels[0].data());
  }
  state.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderPage12x10(benchmark::State& state) {
  render_pages(state, 12, 10);
}
BENCHMARK(BM_RenderPage12x10);

void BM_RenderPage24x24(benchmark::State& state) {
  render_pages(state, 24, 24);
}
BENCHMARK(BM_RenderPage24x24);

}  // namespace
