#include "outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace mkfonts {

namespace {

// A rendered glyph: coverage 0-255, positioned relative to the pen origin on the
// baseline (left to the right, top upwards).
struct Raster {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> coverage;
  std::vector<uint8_t> ink;  // 1 where the pixel is foreground
};

// Any coverage from here on belongs to a part of the character.
constexpr int kFaintCoverage = 24;

// Thresholds the coverage, part by part: a part (8-connected pixels of some
// coverage) that no pixel covers well enough, such as an accent, a dot or a thin
// overline squeezed into a small cell, keeps its best-covered pixels instead of
// vanishing.
// Rows above `accent_rows` (the cap line) hold only accents; there the threshold
// follows the strongest pixel of those rows, so an accent squeezed onto the
// capital it belongs to still shows.
void ink_from_coverage(Raster& r, int threshold, int accent_rows) {
  const int w = r.width, h = r.rows;
  r.ink.assign(r.coverage.size(), 0);
  std::vector<int> part(r.coverage.size(), -1);
  std::vector<int> stack, members;
  int parts = 0;
  for (int start = 0; start < w * h; ++start) {
    if (part[start] >= 0 || r.coverage[start] < kFaintCoverage) continue;
    members.clear();
    stack.assign(1, start);
    part[start] = parts;
    int strongest = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      members.push_back(p);
      strongest = std::max<int>(strongest, r.coverage[p]);
      const int px = p % w, py = p / w;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = px + dx, y = py + dy;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const int q = y * w + x;
          if (part[q] < 0 && r.coverage[q] >= kFaintCoverage) {
            part[q] = parts;
            stack.push_back(q);
          }
        }
      }
    }
    const int cut =
        strongest >= threshold ? threshold : std::max(kFaintCoverage, strongest * 3 / 4);
    for (int p : members) r.ink[p] = r.coverage[p] >= cut;
    ++parts;
  }
  accent_rows = std::clamp(accent_rows, 0, h);
  int strongest = 0;
  for (int p = 0; p < accent_rows * w; ++p) strongest = std::max<int>(strongest, r.coverage[p]);
  const int cut = std::min(threshold, std::max(kFaintCoverage, strongest * 3 / 5));
  for (int p = 0; p < accent_rows * w; ++p) r.ink[p] = r.coverage[p] >= cut;
}

// Coverage from which a pixel is foreground. A little below half keeps thin
// strokes of small sizes from dropping out.
constexpr int kInkThreshold = 100;

FT_Face face_for(const OutlineFont& font, char32_t ch) {
  if (FT_Get_Char_Index(font.face, ch)) return font.face;
  if (font.fallback && FT_Get_Char_Index(font.fallback, ch)) return font.fallback;
  return nullptr;
}

// Hinted rendering (the font's own instructions) gives the cleanest letters at
// their natural size; a letter squeezed to fit is rendered unhinted, because the
// hints snap its shrunken parts back onto the rows it was squeezed out of.
bool rasterize(FT_Face face, char32_t ch, double ppem_x, double ppem_y, bool hinted, Raster& out,
               double cap_pixels = 1e9) {
  if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(ppem_x * 64),
                       static_cast<FT_F26Dot6>(ppem_y * 64), 72, 72))
    return false;
  const FT_Int32 flags = hinted ? FT_LOAD_TARGET_NORMAL : FT_LOAD_NO_HINTING;
  if (FT_Load_Char(face, ch, flags | FT_LOAD_RENDER)) return false;
  const FT_Bitmap& b = face->glyph->bitmap;
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.width = static_cast<int>(b.width);
  out.rows = static_cast<int>(b.rows);
  out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
  for (int y = 0; y < out.rows; ++y)
    for (int x = 0; x < out.width; ++x) out.coverage[y * out.width + x] = b.buffer[y * b.pitch + x];
  ink_from_coverage(out, kInkThreshold, out.top - static_cast<int>(std::ceil(cap_pixels)));
  return true;
}

struct InkBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open, in raster pixels
  bool empty = true;
};

InkBox ink_of(const Raster& r) {
  InkBox box;
  for (int y = 0; y < r.rows; ++y) {
    for (int x = 0; x < r.width; ++x) {
      if (!r.ink[y * r.width + x]) continue;
      if (box.empty) {
        box = {x, y, x + 1, y + 1, false};
      } else {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
    }
  }
  return box;
}

// Copies the raster's ink into the cell with raster pixel (0, 0) at (ox, oy).
void place(const Raster& r, CellBitmap& cell, int ox, int oy) {
  for (int y = 0; y < r.rows; ++y)
    for (int x = 0; x < r.width; ++x)
      if (r.ink[y * r.width + x]) cell.set(ox + x, oy + y);
}

// Where the letters of a cell height sit: the baseline (the first pixel row below
// it) and the cap height, chosen so that the font's descenders fit under the
// baseline and one row (two from 16 rows) stays free above the capitals for accents
// of lower-case letters.
struct LetterLayout {
  int baseline;
  int cap;
};

LetterLayout letter_layout(const OutlineFont& font, int height) {
  const int top = height >= 20 ? 2 : height >= 8 ? 1 : 0;
  const double ratio = static_cast<double>(font.descent) / font.cap_height;
  int cap = height - top;
  while (cap > 1 && top + cap + static_cast<int>(std::ceil(cap * ratio - 0.15)) > height) --cap;
  return {top + cap, std::max(cap, 1)};
}

bool render_letter_direct(const OutlineFont& font, FT_Face face, char32_t ch, CellBitmap& cell) {
  const int w = cell.width, h = cell.height;
  const LetterLayout layout = letter_layout(font, h);
  const double ppem_x = static_cast<double>(w) * font.units_per_em / font.advance;
  const double ppem_y = static_cast<double>(layout.cap) * font.units_per_em / font.cap_height;
  Raster r;
  InkBox ink;
  int ox = 0, oy = 0;
  for (bool hinted : {true, false}) {
    double sx = 1.0, sy = 1.0;
    for (int attempt = 0; attempt < 16; ++attempt) {
      if (!rasterize(face, ch, ppem_x * sx, ppem_y * sy, hinted, r, layout.cap * sy)) return false;
      ink = ink_of(r);
      if (ink.empty) return true;
      const double advance = face->glyph->advance.x / 64.0;
      ox = static_cast<int>(std::lround((w - advance) / 2.0)) + r.left;
      oy = layout.baseline - r.top;
      // Vertical: squeeze about the baseline until accents and descenders are inside.
      const int above = layout.baseline - (oy + ink.y0);  // ink rows above the baseline
      const int below = oy + ink.y1 - layout.baseline;    // ink rows below it
      double fy = 1.0;
      if (above > layout.baseline) fy = std::min(fy, static_cast<double>(layout.baseline) / above);
      if (below > h - layout.baseline && below > 0)
        fy = std::min(fy, static_cast<double>(h - layout.baseline) / below);
      // Horizontal: narrow what is wider than the cell, shift what merely sticks out.
      const int ink_width = ink.x1 - ink.x0;
      const double fx = ink_width > w ? static_cast<double>(w) / ink_width : 1.0;
      if (fx >= 1.0) {
        if (ox + ink.x0 < 0) ox = -ink.x0;
        if (ox + ink.x1 > w) ox = w - ink.x1;
      }
      if (fx >= 1.0 && fy >= 1.0) {
        place(r, cell, ox, oy);
        return true;
      }
      if (hinted) break;
      if (fx < 1.0) sx *= fx * 0.97;
      if (fy < 1.0) sy *= fy * 0.97;
    }
  }
  place(r, cell, ox, oy);
  return true;
}

}  // namespace

bool outline_open(OutlineFont& font, const std::string& path, const std::string& fallback_path,
                  std::string& error) {
  if (FT_Init_FreeType(&font.library)) {
    error = "FreeType nicht verfügbar";
    return false;
  }
  if (FT_New_Face(font.library, path.c_str(), 0, &font.face)) {
    error = path + ": Schrift nicht lesbar";
    return false;
  }
  if (!fallback_path.empty() && FT_New_Face(font.library, fallback_path.c_str(), 0, &font.fallback))
    font.fallback = nullptr;
  FT_Face f = font.face;
  font.units_per_em = f->units_per_EM;
  auto bounds = [&](char32_t ch, FT_BBox& box) {
    if (FT_Load_Char(f, ch, FT_LOAD_NO_SCALE)) return false;
    FT_Outline_Get_CBox(&f->glyph->outline, &box);
    return true;
  };
  FT_BBox box;
  if (FT_Load_Char(f, 'M', FT_LOAD_NO_SCALE)) {
    error = path + ": keine Buchstaben";
    return false;
  }
  font.advance = f->glyph->advance.x;
  if (!bounds('H', box)) return false;
  font.cap_height = box.yMax;
  font.descent = 0;
  for (char32_t ch : U"gjpqy")
    if (ch && bounds(ch, box)) font.descent = std::max(font.descent, -box.yMin);
  if (font.advance <= 0 || font.cap_height <= 0) {
    error = path + ": unbrauchbare Maße";
    return false;
  }
  return true;
}

void outline_close(OutlineFont& font) {
  if (font.fallback) FT_Done_Face(font.fallback);
  if (font.face) FT_Done_Face(font.face);
  if (font.library) FT_Done_FreeType(font.library);
  font = OutlineFont{};
}

bool outline_has(const OutlineFont& font, char32_t ch) {
  return face_for(font, ch) != nullptr;
}

bool render_letter(const OutlineFont& font, char32_t ch, CellBitmap& cell) {
  FT_Face face = face_for(font, ch);
  if (!face) return false;
  if (cell.width >= 5 && cell.height >= 7) return render_letter_direct(font, face, ch, cell);
  // Tiny cells: a letter of an eight times larger cell, reduced by coverage. The
  // threshold falls with the size so that a letter still leaves a mark.
  constexpr int k = 8;
  CellBitmap big(cell.width * k, cell.height * k);
  if (!render_letter_direct(font, face, ch, big)) return false;
  const int area = k * k;
  const int threshold = cell.width * cell.height <= 1 ? area / 10
                        : cell.width <= 2             ? area / 5
                                                      : area / 4;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      int n = 0;
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) n += big.at(x * k + dx, y * k + dy);
      cell.set(x, y, n >= threshold);
    }
  }
  return true;
}

bool render_fitted(const OutlineFont& font, char32_t ch, CellBitmap& cell, int x, int y, int w,
                   int h) {
  FT_Face face = face_for(font, ch);
  if (!face || w <= 0 || h <= 0) return false;
  double ppem = h * 1.2;
  Raster r;
  InkBox ink;
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (!rasterize(face, ch, ppem, ppem, true, r)) return false;
    ink = ink_of(r);
    if (ink.empty) return true;
    const int iw = ink.x1 - ink.x0, ih = ink.y1 - ink.y0;
    if (iw <= w && ih <= h && (attempt > 0 || (iw == w || ih == h))) break;
    ppem *= std::min(static_cast<double>(w) / iw, static_cast<double>(h) / ih) * 0.98;
  }
  const int iw = ink.x1 - ink.x0, ih = ink.y1 - ink.y0;
  CellBitmap clip(w, h);
  place(r, clip, (w - iw) / 2 - ink.x0, (h - ih) / 2 - ink.y0);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (clip.at(xx, yy)) cell.set(x + xx, y + yy);
  return true;
}

}  // namespace mkfonts
