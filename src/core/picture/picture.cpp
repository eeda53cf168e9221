/*
 * Holds the pixels that readers deliver and gives them back by row. picture_begin sets the size,
 * palette and region and has to come first, as the put functions do nothing while the width is 0.
 * Both put functions go through put_runs, which cuts the input at region rows, drops what lies
 * outside the picture and lets row_done choose the next row. Bands are allocated on the first
 * write, so the reading functions return null for rows in untouched bands. The changed range
 * collects finished rows until picture_take_changed_rows empties it.
 */
#include "picture/picture.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace zeti {

namespace {

// The slot of each entry: the first equal entry with merging, else its own.
void build_palette(Picture& p, int count, const uint8_t* rgb, bool merge) {
  p.palette.fill(0);
  // Indices from count upwards keep mapping to themselves. Those slots stay black, because kept
  // never exceeds count.
  for (int i = 0; i < 256; ++i) p.index_map[i] = static_cast<uint8_t>(i);
  p.palette_count = count;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    uint8_t c[3];
    if (rgb) {
      std::memcpy(c, rgb + 3 * i, 3);
    } else {
      // The ramp spans 0 to 255: a count of 4 gives 0, 85, 170, 255. A count of 1 is handled apart
      // to avoid a division by zero.
      c[0] = c[1] = c[2] = static_cast<uint8_t>(count > 1 ? i * 255 / (count - 1) : 0);
    }
    int slot = kept;
    if (merge) {
      // Only slots already kept are compared, so the colours A, B, A give the map 0, 1, 0 and two
      // distinct slots.
      for (int k = 0; k < kept; ++k) {
        if (!std::memcmp(&p.palette[3 * k], c, 3)) {
          slot = k;
          break;
        }
      }
    }
    if (slot == kept) std::memcpy(&p.palette[3 * kept++], c, 3);
    p.index_map[i] = static_cast<uint8_t>(slot);
  }
  p.distinct_count = kept;
}

// The row's bytes for writing, its band made on first use.
inline uint8_t* row_for_write(Picture& p, int y) {
  std::vector<uint8_t>& band = p.bands[y / kBandRows];
  if (band.empty()) band.assign(kBandRows * p.row_bytes, 0);
  // Row 0 of a band starts at 15 * row_bytes and row 15 at 0.
  return band.data() + (kBandRows - 1 - y % kBandRows) * p.row_bytes;
}

// Coverage rows run top-down and are exactly width bytes long, unlike the bottom-up, padded pixel
// rows, so the two offsets are not interchangeable.
uint8_t* coverage_for_write(Picture& p, int y) {
  std::vector<uint8_t>& band = p.coverage[y / kBandRows];
  if (band.empty()) band.assign(static_cast<size_t>(kBandRows) * p.width, 0);
  return band.data() + static_cast<size_t>(y % kBandRows) * p.width;
}

// A finished row of the region: it is marked changed and the region moves on.
void row_done(Picture& p) {
  PictureRegion& r = p.region;
  const int y = r.top + r.y;
  // Rows below the picture still move the region on but are not reported as changed.
  if (y < p.height) {
    p.changed_top = std::min(p.changed_top, y);
    p.changed_bottom = std::max(p.changed_bottom, y);
  }
  r.x = 0;
  if (!r.step) {
    if (++r.y >= r.height) r.done = true;
    return;
  }
  // The steps 16, 8, 4, 2 advance by 8, 8, 4, 2 rows. In a short region a pass may have no rows at
  // all, which the loop below skips: a height of 3 is filled in the order 0, 2, 1.
  r.y += std::min(r.step, 8);
  // Each pass ends at the bottom: the next starts at half the distance (rows 4, 2, 1
  // of each 8); after the fourth every row is written.
  while (r.y >= r.height) {
    if (r.step <= 2) {
      r.done = true;
      return;
    }
    r.y = r.step / 4;
    r.step /= 2;
  }
}

}  // namespace

void picture_clear(Picture& p) {
  p.width = p.height = p.stride = 0;
  p.row_bytes = 0;
  p.bands.clear();
  p.coverage.clear();
  p.palette_count = p.distinct_count = 0;
  p.region = {};
  p.changed_top = INT_MAX;
  p.changed_bottom = -1;
}

const uint8_t* picture_begin(Picture& p, int width, int height, int count, const uint8_t* rgb,
                             bool merge) {
  if (width <= 0) width = 320;
  if (height <= 0) height = 200;
  p.clipped = width > p.max_side || height > p.max_side;
  p.width = std::min(width, p.max_side);
  p.height = std::min(height, p.max_side);
  p.true_colour = count == 0;
  // Rounds up to a multiple of 4: 321 becomes 324.
  p.stride = (p.width + 3) & ~3;
  p.row_bytes = static_cast<size_t>(p.stride) * (p.true_colour ? 3 : 1);
  const size_t band_count = (p.height + kBandRows - 1) / kBandRows;
  p.bands.assign(band_count, {});
  p.coverage.assign(p.track_coverage ? band_count : 0, {});
  build_palette(p, std::clamp(count, 0, 256), rgb, merge);
  // The whole picture counts as changed, so a viewer paints it before the first pixel arrives.
  p.changed_top = 0;
  p.changed_bottom = p.height - 1;
  // The region gets the size asked for, not the capped one. With a cap of 4096 and a width of
  // 5000, the last 904 pixels of each row are consumed and dropped, and the next row still starts
  // in the right place.
  picture_set_region(p, 0, 0, width, height, false);
  return p.index_map.data();
}

void picture_set_region(Picture& p, int left, int top, int width, int height, bool interlaced) {
  PictureRegion& r = p.region;
  r.left = std::max(left, 0);
  r.top = std::max(top, 0);
  r.width = std::max(width, 0);
  r.height = std::max(height, 0);
  r.x = r.y = 0;
  r.step = interlaced ? 16 : 0;
  // An empty region is done from the start. Otherwise put_runs, which tests for the end only after
  // writing, would draw one row into a region of height 0.
  r.done = r.width == 0 || r.height == 0;
}

namespace {

// Hands the pixels, a run inside one picture row at a time, to
// write(y, x, first pixel, count), and moves the region on.
template <class Write>
void put_runs(Picture& p, size_t n, Write write) {
  PictureRegion& r = p.region;
  // Position survives between calls, so input may be split anywhere. With a region width of 10 and
  // x at 7, 12 pixels become runs of 3 and 9. Pixels left over once the region is done are
  // ignored.
  for (size_t taken = 0; taken < n && !r.done;) {
    const size_t run = std::min(n - taken, static_cast<size_t>(r.width - r.x));
    const int y = r.top + r.y;
    const int x = r.left + r.x;
    if (y < p.height && x < p.width)
      write(y, x, taken, std::min(run, static_cast<size_t>(p.width - x)));
    taken += run;
    r.x += static_cast<int>(run);
    if (r.x >= r.width) row_done(p);
  }
}

}  // namespace

void picture_put_indices(Picture& p, const uint8_t* indices, size_t n, const uint8_t* map,
                         int transparent) {
  if (p.true_colour || !p.width) return;
  put_runs(p, n, [&](int y, int x, size_t first, size_t count) {
    uint8_t* row = row_for_write(p, y) + x;
    uint8_t* cover = p.track_coverage ? coverage_for_write(p, y) + x : nullptr;
    const uint8_t* in = indices + first;
    if (transparent < 0 && !cover) {  // the common case, kept tight
      if (!map) {
        std::memcpy(row, in, count);
        return;
      }
      for (size_t i = 0; i < count; ++i) row[i] = map[in[i]];
      return;
    }
    for (size_t i = 0; i < count; ++i) {
      const uint8_t v = in[i];
      // The test uses the incoming index, not its slot, because merging can put an opaque entry of
      // the same colour into the same slot.
      if (v == transparent) continue;
      row[i] = map ? map[v] : v;
      if (cover) cover[i] = 1;
    }
  });
}

void picture_put_rgb(Picture& p, const uint8_t* rgb, size_t n) {
  if (!p.true_colour || !p.width) return;
  put_runs(p, n, [&](int y, int x, size_t first, size_t count) {
    uint8_t* row = row_for_write(p, y) + 3 * static_cast<size_t>(x);
    const uint8_t* in = rgb + 3 * first;
    for (size_t i = 0; i < count; ++i) {
      // Input is red, green, blue; the bands store blue, green, red.
      row[3 * i] = in[3 * i + 2];
      row[3 * i + 1] = in[3 * i + 1];
      row[3 * i + 2] = in[3 * i];
    }
    if (p.track_coverage) std::memset(coverage_for_write(p, y) + x, 1, count);
  });
}

const uint8_t* picture_row(const Picture& p, int y) {
  if (y < 0 || y >= p.height) return nullptr;
  const std::vector<uint8_t>& band = p.bands[y / kBandRows];
  if (band.empty()) return nullptr;
  return band.data() + (kBandRows - 1 - y % kBandRows) * p.row_bytes;
}

std::vector<uint8_t> picture_pixels(const Picture& p) {
  const size_t line = static_cast<size_t>(p.width) * (p.true_colour ? 3 : 1);
  std::vector<uint8_t> out(line * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    if (const uint8_t* row = picture_row(p, y)) std::memcpy(&out[line * y], row, line);
  }
  return out;
}

bool picture_has_gaps(const Picture& p) {
  if (!p.track_coverage) return false;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* cover = picture_coverage_row(p, y);
    // A null row means its band was never written, which is a gap as well.
    if (!cover || std::memchr(cover, 0, p.width)) return true;
  }
  return false;
}

const uint8_t* picture_coverage_row(const Picture& p, int y) {
  if (y < 0 || y >= p.height || p.coverage.empty()) return nullptr;
  const std::vector<uint8_t>& band = p.coverage[y / kBandRows];
  if (band.empty()) return nullptr;
  return band.data() + static_cast<size_t>(y % kBandRows) * p.width;
}

uint8_t picture_grey_level(uint8_t red, uint8_t green, uint8_t blue) {
  // The weights add up to 256, so equal channels keep their value and white stays 255.
  return static_cast<uint8_t>((92 * red + 136 * green + 28 * blue) / 256);
}

bool picture_take_changed_rows(Picture& p, int& top, int& bottom) {
  // An empty range has bottom -1 below top INT_MAX; top and bottom are then left untouched. The
  // range is a single span, so finished rows 0 and 8 are reported as 0 to 8.
  if (p.changed_bottom < p.changed_top) return false;
  top = p.changed_top;
  bottom = p.changed_bottom;
  p.changed_top = INT_MAX;
  p.changed_bottom = -1;
  return true;
}

}  // namespace zeti
