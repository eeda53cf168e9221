// The glyph image cache: one slot per GlyphCode 0 to 863, each empty or holding an
// expanded image of the current cell size, width x height bytes, one byte per
// pixel, rows top to bottom. Font glyphs hold classes 0 (background) and 1
// (foreground); the renderer stores DRCS images (classes 0 to 15) and mosaic
// images in the same cache. Every change of the cell size empties it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "decoder/page_cell.h"

namespace zeti {

constexpr int kGlyphCacheSlots = 864;

struct GlyphCache {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> images;  // kGlyphCacheSlots images of width x height bytes
  std::vector<bool> filled;     // per slot
};

// Sets the image size and empties every slot.
void glyph_cache_reset(GlyphCache& cache, int width, int height);

// Bytes of one image of the cache.
inline size_t glyph_image_bytes(const GlyphCache& cache) {
  return static_cast<size_t>(cache.width) * cache.height;
}

// Copies the cached image of code into destination and returns true; false when the
// slot is empty, the code is beyond the cache or destination is too small.
bool glyph_get(const GlyphCache& cache, GlyphCode code, std::span<uint8_t> destination);

// The cached image of code in place, or null when the slot is empty; valid until the
// cache changes.
inline const uint8_t* glyph_peek(const GlyphCache& cache, GlyphCode code) {
  if (code >= cache.filled.size() || !cache.filled[code]) return nullptr;
  return cache.images.data() + code * glyph_image_bytes(cache);
}

// Stores a copy of image (at least one image's bytes) in the slot of code.
bool glyph_put(GlyphCache& cache, GlyphCode code, std::span<const uint8_t> image);

// Empties count slots from first on (clipped to the cache).
void glyph_discard(GlyphCache& cache, int first, int count);

}  // namespace zeti
