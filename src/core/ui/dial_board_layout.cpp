/*
 * Computes where the buttons of the dial board go and what they show. dial_board_layout counts the
 * shown sequence keys, then picks the upright arrangement for a board taller than wide and the
 * wide one otherwise, square included. Both pass their rectangles to place, which also writes the
 * caption. dial_board_click_text later takes the key sequence back out of such a caption.
 */
#include "ui/dial_board_layout.h"

#include <algorithm>

namespace zeti {

namespace {

int limit(int v, int lo, int hi) {
  return std::clamp(v, lo, hi);
}

struct Grid {
  int x0, y0;
  int col_width, row_height;
};

void place(std::vector<ToolItemPlacement>& out, const DialBoardSettings& s, size_t k,
           ToolRect rect) {
  out[k].visible = true;
  out[k].rect = rect;
  // The "c|" prefix makes button_face_parse draw the sequence as glyphs.
  out[k].set_caption = true;
  out[k].caption = "c|" + dial_key_sequence(s.keys[k]);
}

void upright(const DialBoardSettings& s, int width, int height, int sequences,
             std::vector<ToolItemPlacement>& out) {
  // The number block takes four rows, each sequence one. The caller has ruled out n = 0, which
  // would divide by zero below. For 100 by 200 with the block and two sequences, n is 6, h and c
  // are 32, and the block starts at 2, 4.
  const int n = (s.numblock ? 4 : 0) + sequences;
  const int h = limit((height - 4) / n, 16, 32);
  const int c = limit((width - 4) / 3, 16, 32);
  const int x0 = (width - 3 * c) / 2;
  int y = (height - n * h) / 2;
  if (s.numblock) {
    for (size_t k = 0; k < kDialNumberKeys; ++k)
      place(out, s, k, {x0 + int(k % 3) * c, y + int(k / 3) * h, c - 1, h - 1});
    y += 4 * h;
  }
  for (size_t k = kDialNumberKeys; k < kDialKeys; ++k) {
    if (!s.keys[k].shown) continue;
    place(out, s, k, {x0, y, 3 * c - 1, h - 1});
    y += h;
  }
}

void wide(const DialBoardSettings& s, int width, int height, int sequences,
          std::vector<ToolItemPlacement>& out) {
  int m = 4;
  // Without the block the height sets the rows: 36 gives one, 37 two, 100 four.
  if (!s.numblock) m = height < 37 ? 1 : std::min((height - 4) / 32 + 1, 4);
  const int h = limit((height - 4) / m, 16, 32);
  const int cells = (s.numblock ? 4 : 0) + sequences;
  // Rounds up to whole columns: the block and six sequences make 10 cells, so 3 columns of 4.
  const int e = (cells + m - 1) / m;
  const int f = limit((width - 4) / e, 52, 80);
  const int x0 = (width - e * f) / 2;
  const int y0 = (height - m * h) / 2;
  int cell = 0;
  if (s.numblock) {
    for (size_t k = 0; k < kDialNumberKeys; ++k)
      place(out, s, k, {x0 + (int(k % 3) * f) / 3, y0 + int(k / 3) * h, f / 3 - 1, h - 1});
    // The block fills the first column, so sequences start at the top of the second and run
    // downwards.
    cell = 4;
  }
  for (size_t k = kDialNumberKeys; k < kDialKeys; ++k) {
    if (!s.keys[k].shown) continue;
    place(out, s, k, {x0 + (cell / m) * f, y0 + (cell % m) * h, f - 1, h - 1});
    ++cell;
  }
}

}  // namespace

std::string dial_key_sequence(const DialKey& key) {
  // A sequence that fills the whole array needs no terminating zero.
  size_t n = 0;
  while (n < kDialSequenceBytes && key.sequence[n]) ++n;
  return std::string(reinterpret_cast<const char*>(key.sequence), n);
}

std::vector<ToolItemPlacement> dial_board_layout(const DialBoardSettings& s, int width,
                                                 int height) {
  std::vector<ToolItemPlacement> out(kDialKeys);
  for (size_t k = 0; k < kDialKeys; ++k) out[k].item = s.keys[k].item;
  int sequences = 0;
  for (size_t k = kDialNumberKeys; k < kDialKeys; ++k) sequences += s.keys[k].shown ? 1 : 0;
  if (!s.numblock && sequences == 0) return out;  // nothing shown: every button hidden
  if (width < height)
    upright(s, width, height, sequences, out);
  else
    wide(s, width, height, sequences, out);
  return out;
}

std::string dial_board_click_text(std::string_view caption) {
  caption = caption.substr(0, 31);
  const size_t bar = caption.find('|');
  return bar == std::string_view::npos ? std::string() : std::string(caption.substr(bar + 1));
}

}  // namespace zeti
