// The viewer's picture: its pixels in bands of 16 rows, its palette, and the output
// region the readers draw into row by row.
//
// A picture is true colour (3 bytes a pixel, blue, green, red) or paletted (1 byte a
// pixel, a palette slot). Each band holds 16 rows bottom-up (row 15 of the band
// first), so a band is a bottom-up bitmap of 16 rows as it is. Bands are made, zero
// filled, when a row of theirs is first written: a picture whose header claims a large
// size but whose data ends early holds only the bands it drew into.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeti {

constexpr int kBandRows = 16;
// The largest picture held; a larger one keeps its top left part (a JPEG is scaled
// down first, see jpeg_reader.h). 4096 x 4096 holds a camera picture and bounds the
// memory a hostile header can ask for to 48 MiB.
constexpr int kMaxPictureSide = 4096;

// Where the next pixels go. The rectangle is the reader's, not clipped: pixels outside
// the picture are dropped, so a row that leaves the picture keeps its alignment.
struct PictureRegion {
  int left = 0, top = 0, width = 0, height = 0;
  int x = 0, y = 0;  // relative to left, top
  int step = 0;      // interlace step: 16 at the start of an interlaced region, else 0
  bool done = true;  // every row of the region has been written
};

struct Picture {
  int max_side = kMaxPictureSide;  // the cap above; tests and fuzzers make it smaller
  int width = 0, height = 0;       // 0: no picture begun
  bool true_colour = false;
  bool clipped = false;  // the size asked for was larger than max_side
  int stride = 0;        // width rounded up to a multiple of 4
  size_t row_bytes = 0;  // stride, times 3 in true colour
  std::vector<std::vector<uint8_t>> bands;
  // With coverage on, a byte per pixel says whether a reader wrote it (the picture's
  // transparency for a PNG); off, nothing is kept.
  bool track_coverage = false;
  std::vector<std::vector<uint8_t>> coverage;

  std::array<uint8_t, 768> palette{};  // red, green, blue per slot
  int palette_count = 0;               // entries asked for
  int distinct_count = 0;              // slots kept after merging
  std::array<uint8_t, 256> index_map{};
  PictureRegion region;
  std::string caption_name;                        // "GIF89a", "JPEG", ...
  int changed_top = INT_MAX, changed_bottom = -1;  // rows written since the last take
};

// Begins a picture of width x height (0 means 320 and 200), true colour for a palette
// count of 0, else paletted with `count` entries from `rgb` (triples), equal entries
// merged when `merge` is set; without `rgb` a grey ramp of `count` entries. The region
// becomes the whole picture. Returns the index map: the slot of every incoming index.
const uint8_t* picture_begin(Picture& p, int width, int height, int count, const uint8_t* rgb,
                             bool merge);
// Drops the pixels and the palette: no picture.
void picture_clear(Picture& p);

// The region for the next pixels; interlaced regions are filled in rows 0, 8, 16 ...,
// then 4, 12 ..., then 2, 6 ..., then 1, 3, 5 ... of the region.
void picture_set_region(Picture& p, int left, int top, int width, int height, bool interlaced);

// Puts `n` index bytes from x on, continuing on the next row of the region. Each byte
// goes through `map` (none: as it is) into a slot; a byte equal to `transparent` (-1:
// none) leaves the pixel as it was. Nothing happens in a true-colour picture.
void picture_put_indices(Picture& p, const uint8_t* indices, size_t n, const uint8_t* map,
                         int transparent);
// Puts `n` pixels of red, green, blue triples into a true-colour picture.
void picture_put_rgb(Picture& p, const uint8_t* rgb, size_t n);

// The bytes of picture row y (left to right), or null when its band was never written.
const uint8_t* picture_row(const Picture& p, int y);
// All rows top to bottom, row_bytes wide each cut to the width (a band never written
// as zeros): the slots of a paletted picture, blue, green, red of a true-colour one.
std::vector<uint8_t> picture_pixels(const Picture& p);
// True when coverage is kept and some pixel was never written.
bool picture_has_gaps(const Picture& p);

// The coverage bytes of row y, or null.
const uint8_t* picture_coverage_row(const Picture& p, int y);

// The display colour of a palette slot: the palette entry, or with grey its grey level
// floor((92 red + 136 green + 28 blue) / 256).
uint8_t picture_grey_level(uint8_t red, uint8_t green, uint8_t blue);

// The rows written since the last call, as [top, bottom]; false when none.
bool picture_take_changed_rows(Picture& p, int& top, int& bottom);

}  // namespace zeti
