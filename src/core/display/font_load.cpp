#include "display/font_load.h"

#include <cstdio>

namespace zeti {

std::string font_path(const FontState& state, const char* file) {
  if (state.font_dir.empty()) return file;
  std::string path = state.font_dir;
  if (path.back() != '/') path += '/';
  return path + file;
}

namespace {

// The whole of a font file into `glyphs` (its size fixed by the entry); false with the
// German reason when it is missing or shorter.
bool read_font_file(const std::string& path, std::vector<uint8_t>& glyphs, std::string& message) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    message = "Schriftdatei nicht gefunden: " + path;
    return false;
  }
  const size_t got = std::fread(glyphs.data(), 1, glyphs.size(), file);
  std::fclose(file);
  if (got < glyphs.size()) {
    message = "Schriftdatei zu kurz: " + path + " (" + std::to_string(got) + " von " +
              std::to_string(glyphs.size()) + " Bytes)";
    return false;
  }
  message.clear();
  return true;
}

}  // namespace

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
  if (read_font_file(path, f.glyphs, state.message)) return true;
  // A broken file of the home's own gives way to the installed one of the same size.
  if (state.fallback_dir.empty() || state.fallback_dir == state.font_dir) return false;
  std::string fallback_message;
  std::string fallback = state.fallback_dir;
  if (fallback.back() != '/') fallback += '/';
  if (!read_font_file(fallback + e.file, f.glyphs, fallback_message)) {
    f.glyphs.assign(font_file_bytes(e), 0);  // blank rather than half of another file
    return false;
  }
  state.message += "; die mitgelieferte Schrift wird verwendet";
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
