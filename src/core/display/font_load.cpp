#include "display/font_load.h"

#include <cstdio>

namespace zeti {

std::string font_path(const FontState& state, const char* file) {
  if (state.font_dir.empty()) return file;
  std::string path = state.font_dir;
  if (path.back() != '/') path += '/';
  return path + file;
}

bool load_font(FontState& state, int index) {
  if (index < 0 || index >= kAllFontCount) {
    state.message = "Unbekannte Schriftgröße " + std::to_string(index);
    return false;
  }
  const FontListEntry& e = font_entry(index);
  LoadedFont& f = state.font;
  f.index = index;
  f.bytes_per_row = e.bytes_per_row;
  f.width = e.width;
  f.height = e.height;
  f.glyph_bytes = font_glyph_bytes(e);
  f.image_bytes = static_cast<size_t>(e.width) * e.height;
  f.glyphs.assign(font_file_bytes(e), 0);
  glyph_cache_reset(state.cache, e.width, e.height);
  glyph_maps_compute(state.maps, e.width, e.height);

  const std::string path = font_path(state, e.file);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    state.message = "Schriftdatei nicht gefunden: " + path;
    return false;
  }
  const size_t got = std::fread(f.glyphs.data(), 1, f.glyphs.size(), file);
  std::fclose(file);
  if (got < f.glyphs.size()) {
    state.message = "Schriftdatei zu kurz: " + path + " (" + std::to_string(got) + " von " +
                    std::to_string(f.glyphs.size()) + " Bytes)";
    return false;
  }
  state.message.clear();
  return true;
}

bool fonts_start(FontState& state, const std::string& font_dir) {
  state.font_dir = font_dir;
  glyph_cache_reset(state.cache, 0, 0);
  return load_font(state, state.selected);
}

void fonts_stop(FontState& state) {
  glyph_discard(state.cache, 0, kGlyphCacheSlots);
  state.cache = GlyphCache{};
  state.font = LoadedFont{};
}

}  // namespace zeti
