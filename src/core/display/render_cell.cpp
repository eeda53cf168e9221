// render_cell: colours, glyph image, lining, and the pixels at the four sizes.
#include <algorithm>
#include <cstring>
#include <span>

#include "display/glyph_cache.h"
#include "display/glyph_expand.h"
#include "display/page_renderer.h"

namespace zeti {

namespace {

// The colour mapping of a cell: class i of `list` gets its drawn colour in map[i];
// returns the background after the boxing rule. Writes colour_mask and flash_phases.
uint8_t map_colours(PageRenderer& r, PageCell& cell, const uint8_t* list, int n, uint8_t background,
                    bool effects, uint8_t* map) {
  const DisplayOptions& o = r.decoder->options;
  if (o.boxed == 0 && (cell.flags & kFlagBoxed)) background = 0;
  const bool hidden = effects && (cell.flags & kFlagConcealed) && o.concealed == 0;
  const bool flashing = effects && cell.flash != 0;
  FlashSelector sel{0, 0};
  if (flashing) sel = flash_selector(cell.flash);
  cell.flash_phases = sel.repaint_phases;
  uint32_t mask = 1u << (background & 31);
  const FlashChoice choice = flashing ? flash_choice(sel.selector, r.phase) : kShowOwn;
  for (int i = 0; i < n; ++i) {
    const uint8_t c = list[i];
    uint8_t drawn = c;
    if (flashing) {
      const uint8_t other = c ^ 8;
      flash_list_add(r.flash, {c, background, other, sel.selector});
      drawn = choice == kShowBackground ? background : choice == kShowOtherTable ? other : c;
    }
    if (hidden) drawn = background;
    map[i] = drawn;
    mask |= 1u << (drawn & 31);
  }
  cell.colour_mask = mask;
  return background;
}

bool is_mosaic(GlyphCode g) {
  return (g >= 256 && g <= 287) || (g >= 384 && g <= 511);
}

// The cached image of a font glyph, expanded on first use.
void font_glyph_image(PageRenderer& r, GlyphCode glyph, std::span<uint8_t> image) {
  if (glyph_get(r.fonts.cache, glyph, image)) return;
  if (!glyph_expand(r.fonts.font, glyph, image)) std::fill(image.begin(), image.end(), 0);
  glyph_put(r.fonts.cache, glyph, image);
}

// The cached image of a DRCS character, built from its pattern: pattern row and
// column of each pixel through the maps of the cell size, the class the nibble of
// that pattern pixel (the high nibble for even columns).
void drcs_glyph_image(PageRenderer& r, GlyphCode glyph, const DrcsSlot& slot, bool rows24,
                      std::span<uint8_t> image) {
  if (glyph_get(r.fonts.cache, glyph, image)) return;
  const GlyphMaps& maps = r.fonts.maps;
  const int w = r.fonts.font.width, h = r.fonts.font.height;
  const std::vector<uint8_t>& rowmap = rows24 ? maps.row24 : maps.row20;
  uint8_t* out = image.data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* line = slot.colours ? &slot.pattern[rowmap[y] * 6] : nullptr;
    for (int x = 0; x < w; ++x) {
      if (!line) {
        *out++ = 0;  // a character never defined shows blank
        continue;
      }
      const int column = maps.column[x];
      const uint8_t byte = line[column >> 1];
      *out++ = column & 1 ? byte & 0x0F : byte >> 4;
    }
  }
  glyph_put(r.fonts.cache, glyph, image);
}

// Mosaics under lining are separated: a gap column at the left of each half and a
// gap row under each third. Other glyphs are underlined.
void apply_lining(uint8_t* image, int w, int h, bool mosaic) {
  if (!mosaic) {
    std::memset(image + (h - 1) * w, 1, w);
    return;
  }
  for (int y = 0; y < h; ++y) {
    image[y * w] = 0;
    image[y * w + w / 2] = 0;
  }
  for (int y : {h / 3 - 1, 2 * h / 3 - 1, h - 1})
    if (y >= 0) std::memset(image + y * w, 0, w);
}

}  // namespace

void render_cell(PageRenderer& r, int column, int row, PageCell& cell, bool defer) {
  Decoder& d = *r.decoder;
  Page& p = d.page;
  const ScreenFormat& f = p.format;
  if (column < 0 || column > f.last_column || row < 0 || row > f.last_row ||
      cell.glyph >= kFirstUndrawnGlyph)
    return;
  const int w = r.fonts.font.width, h = r.fonts.font.height;
  const int stride = p.pixel_stride;
  if (w <= 0 || h <= 0 || p.cell_height != h || stride < w ||
      p.pixel_row(row).size() < static_cast<size_t>(stride) * h)
    return;  // not laid out for this font yet
  r.image.resize(static_cast<size_t>(w) * h);
  const std::span<uint8_t> image(r.image);

  const bool attributes = d.options.attributes == 0;
  uint8_t map[16];
  int depth = 2;  // colours of the glyph: 2 for font glyphs
  const DrcsSlot* slot = nullptr;
  if (cell.glyph >= kFirstDrcsGlyph) {
    slot = &d.drcs_memory[cell.glyph - kFirstDrcsGlyph];
    if (slot->colours == 4 || slot->colours == 16) depth = slot->colours;
  }

  if (depth == 4 || depth == 16) {
    uint8_t list[16];
    for (int k = 0; k < depth; ++k)
      list[k] = depth == 4 ? p.drcs_colours[k] : static_cast<uint8_t>(16 + k);
    map_colours(r, cell, list, depth, cell.bg, attributes, map);
    for (int k = depth; k < 16; ++k) map[k] = map[k & (depth - 1)];
  } else if (!attributes) {
    cell.colour_mask = 0x81;
    cell.flash_phases = 0;
    map[0] = 0;
    map[1] = 7;
  } else {
    const bool inverted = cell.flags & kFlagInverted;
    const uint8_t list = inverted ? cell.bg : cell.fg;
    map[0] = map_colours(r, cell, &list, 1, inverted ? cell.fg : cell.bg, true, map + 1);
  }
  // Two-colour images (font glyphs, two-colour and undefined DRCS) hold classes 0 and
  // 1 only: map[2..15] is never read for them.
  cell.flags = static_cast<uint8_t>((cell.flags & ~kFlagDrcs4) | (depth == 4 ? kFlagDrcs4 : 0));

  // The cached image is drawn in place; lining works on a copy.
  const bool lining = attributes && depth == 2 && (cell.flags & kFlagLining);
  const uint8_t* img = lining ? nullptr : glyph_peek(r.fonts.cache, cell.glyph);
  if (!img) {
    if (slot)
      drcs_glyph_image(r, cell.glyph, *slot, f.rows24, image);
    else
      font_glyph_image(r, cell.glyph, image);
    if (lining) apply_lining(image.data(), w, h, !slot && is_mosaic(cell.glyph));
    img = image.data();
  }

  // The pixels: each image row once or twice, each image pixel once or twice.
  const uint8_t size = attributes ? cell.shown_size & kSizeDouble : 0;
  const bool tall = size & kSizeDoubleHeight, wide = size & kSizeDoubleWidth;
  const int x0 = column * w;
  const int out_w = std::min(wide ? 2 * w : w, stride - x0);
  const int out_h = tall && row + 1 < kRowSlots ? 2 * h : h;
  // Two-colour images hold classes 0 and 1 only: eight pixels at a time, each class
  // byte widened to a mask that picks the foreground or the background byte.
  constexpr uint64_t kBytes = 0x0101010101010101ull;
  const uint64_t background = map[0] * kBytes, foreground = map[1] * kBytes;
  for (int part = 0; part * h < out_h; ++part) {
    uint8_t* base = p.pixel_row(row + part).data() + x0;
    for (int y = 0; y < h; ++y) {
      uint8_t* dst = base + y * stride;
      const uint8_t* src = img + (tall ? (part * h + y) >> 1 : y) * w;
      int x = 0;
      if (depth == 2 && !wide) {
        for (; x + 8 <= out_w; x += 8) {
          uint64_t classes;
          std::memcpy(&classes, src + x, 8);
          const uint64_t mask = (classes & kBytes) * 0xFF;
          const uint64_t colours = (background & ~mask) | (foreground & mask);
          std::memcpy(dst + x, &colours, 8);
        }
        if (x + 4 <= out_w) {
          uint32_t classes;
          std::memcpy(&classes, src + x, 4);
          const uint32_t mask = (classes & 0x01010101u) * 0xFF;
          const uint32_t colours = (static_cast<uint32_t>(background) & ~mask) |
                                   (static_cast<uint32_t>(foreground) & mask);
          std::memcpy(dst + x, &colours, 4);
          x += 4;
        }
      }
      if (wide) {
        for (; x < out_w; ++x) dst[x] = map[src[x >> 1]];
      } else {
        for (; x < out_w; ++x) dst[x] = map[src[x]];
      }
    }
  }

  const DisplayGeometry& g = r.geometry;
  mark_dirty(r.dirty, r.window, g.left + x0, g.top + row * h, out_w, out_h, w, h);
  if (!defer) flush_display(r);
}

}  // namespace zeti
