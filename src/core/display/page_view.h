// A decoder drawing through a page renderer, set up in the order the program uses:
// fonts, decoder reset, first layout. For tools, tests and benchmarks that need a
// rendered page without a window.
#pragma once

#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "display/page_renderer.h"

namespace zeti {

struct PageView {
  Decoder decoder;
  PageRenderer renderer;
};

// A fresh view laid out for a client area of width x height; forced_font >= 0 keeps
// that font list entry. False (with the German text in renderer.fonts.message) when
// the font could not be loaded; the view is usable then, showing blank glyphs.
bool page_view_start(PageView& view, const std::string& font_dir, int width, int height,
                     int forced_font = -1, PageWindowPort* window = nullptr);

std::unique_ptr<PageView> page_view_new();

}  // namespace zeti
