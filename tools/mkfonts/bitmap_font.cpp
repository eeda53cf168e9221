#include "bitmap_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace mkfonts {

namespace {

// The faces of xfonts-base with the Unicode repertoire, small to large.
constexpr const char* kFaces[] = {"5x7", "5x8", "6x9", "6x10", "6x12"};

// The strike for a cell: the tallest that fits, and of equal heights the widest
// once doubled or not.
const BitmapStrike* strike_for(const BitmapFonts& fonts, int width, int height, int& scale) {
  const BitmapStrike* best = nullptr;
  int best_width = 0;
  for (const BitmapStrike& s : fonts.strikes) {
    if (s.height > height || s.width > width) continue;
    const int k = s.width * 2 <= width ? 2 : 1;
    if (!best || s.height > best->height ||
        (s.height == best->height && s.width * k > best_width)) {
      best = &s;
      best_width = s.width * k;
      scale = k;
    }
  }
  return best;
}

}  // namespace

bool bitmap_open(BitmapFonts& fonts, const std::string& dir, std::string& error) {
  if (FT_Init_FreeType(&fonts.library)) {
    error = "FreeType nicht verfügbar";
    return false;
  }
  for (const char* name : kFaces) {
    const std::string path = dir + "/" + name + ".pcf.gz";
    FT_Face face = nullptr;
    if (FT_New_Face(fonts.library, path.c_str(), 0, &face)) {
      error = path + ": Bitmap-Schrift nicht lesbar";
      return false;
    }
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
      FT_Done_Face(face);
      error = path + ": keine Bitmap-Schrift mit Unicode-Zeichen";
      return false;
    }
    BitmapStrike s;
    s.face = face;
    s.width = face->available_sizes[0].width;
    s.height = face->available_sizes[0].height;
    s.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    fonts.strikes.push_back(s);
  }
  return true;
}

void bitmap_close(BitmapFonts& fonts) {
  for (BitmapStrike& s : fonts.strikes) FT_Done_Face(s.face);
  if (fonts.library) FT_Done_FreeType(fonts.library);
  fonts = BitmapFonts{};
}

bool bitmap_letter(const BitmapFonts& fonts, char32_t ch, CellBitmap& cell) {
  if (cell.height > kBitmapMaxHeight) return false;
  int k = 1;
  const BitmapStrike* s = strike_for(fonts, cell.width, cell.height, k);
  if (!s || !FT_Get_Char_Index(s->face, ch)) return false;
  if (FT_Load_Char(s->face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return false;
  const FT_GlyphSlot g = s->face->glyph;
  const FT_Bitmap& b = g->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  // The strike's cell centred in ours; its last column is the gap between letters,
  // so an odd spare column goes to the left.
  const int x0 = (cell.width - s->width * k + 1) / 2;
  const int baseline = (cell.height - s->height) / 2 + s->ascent;
  for (int y = 0; y < static_cast<int>(b.rows); ++y) {
    const unsigned char* row = b.buffer + y * b.pitch;
    for (int x = 0; x < static_cast<int>(b.width); ++x) {
      if (!((row[x >> 3] >> (7 - (x & 7))) & 1)) continue;
      const int cx = x0 + (g->bitmap_left + x) * k, cy = baseline - g->bitmap_top + y;
      for (int dx = 0; dx < k; ++dx) cell.set(cx + dx, cy);
    }
  }
  return true;
}

}  // namespace mkfonts
