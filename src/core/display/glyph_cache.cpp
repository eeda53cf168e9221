/*
 * Keeps the glyph images in one flat buffer, the image of a code starting at code times the image
 * size, with a flag per slot saying whether it counts. glyph_cache_reset must run before anything
 * can be stored: until then there are no slots, and both glyph_get and glyph_put return false.
 */
#include "display/glyph_cache.h"

#include <algorithm>
#include <cstring>

namespace zeti {

void glyph_cache_reset(GlyphCache& cache, int width, int height) {
  cache.width = std::max(width, 0);
  cache.height = std::max(height, 0);
  cache.images.assign(glyph_image_bytes(cache) * kGlyphCacheSlots, 0);
  cache.filled.assign(kGlyphCacheSlots, false);
}

bool glyph_get(const GlyphCache& cache, GlyphCode code, std::span<uint8_t> destination) {
  const size_t size = glyph_image_bytes(cache);
  if (code >= cache.filled.size() || !cache.filled[code] || destination.size() < size) return false;
  std::memcpy(destination.data(), cache.images.data() + code * size, size);
  return true;
}

bool glyph_put(GlyphCache& cache, GlyphCode code, std::span<const uint8_t> image) {
  const size_t size = glyph_image_bytes(cache);
  if (code >= cache.filled.size() || image.size() < size) return false;
  std::memcpy(cache.images.data() + code * size, image.data(), size);
  cache.filled[code] = true;
  return true;
}

void glyph_discard(GlyphCache& cache, int first, int count) {
  const int slots = static_cast<int>(cache.filled.size());
  const int begin = std::clamp(first, 0, slots);
  // The lower bound begin keeps the range from running backwards. First -5 with count 10 empties
  // slots 0 to 4.
  const int end = std::clamp(first + std::max(count, 0), begin, slots);
  // Clearing the flag is enough; the old pixels stay until glyph_put overwrites them.
  for (int i = begin; i < end; ++i) cache.filled[i] = false;
}

}  // namespace zeti
