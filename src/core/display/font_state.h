// The font module's state: the loaded page font, the glyph image cache and the
// pattern maps of its cell size. One record, owned by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/font_list.h"
#include "display/glyph_cache.h"
#include "display/glyph_maps.h"

namespace zeti {

struct LoadedFont {
  int index = -1;  // for font_entry; -1 before the first load
  int bytes_per_row = 0;
  int width = 0;                // cell pixel width (the FONTWIDTH setting)
  int height = 0;               // cell pixel height (the FONTHEIGHT setting)
  size_t glyph_bytes = 0;       // one glyph in the file
  size_t image_bytes = 0;       // one expanded image: width x height
  std::vector<uint8_t> glyphs;  // the whole file: kFontGlyphCount glyphs
};

struct FontState {
  std::string font_dir;            // the directory of the font files (the home's FONTS)
  std::string fallback_dir;        // the installed fonts, for a file of font_dir that fails
  int selected = kStartFontIndex;  // the entry fonts_start loads
  LoadedFont font;
  GlyphCache cache;
  GlyphMaps maps;
  // German text of the last failure, empty after a success; after a file that failed
  // and its installed copy that did not, that file's failure and the way out.
  std::string message;
};

}  // namespace zeti
