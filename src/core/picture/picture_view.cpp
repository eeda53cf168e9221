/*
 * Maps window pixels to picture pixels through two tables that view_resize builds. Composing the
 * view and finding the rows to repaint both read these tables, so they have to be rebuilt whenever
 * the picture size, its pixel format, the client size or the mirroring changes. Grey scale is not
 * in the tables; it is applied to the colours when the view is composed.
 */
#include "picture/picture_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zeti {

void view_resize(PictureView& v, const Picture& p, int width, int height) {
  v.width = std::max(width, 0);
  v.height = std::max(height, 0);
  v.one_to_one = v.width == p.width && v.height == p.height;
  const int bytes = p.true_colour ? 3 : 1;
  const int64_t n = v.width, m = v.height;
  v.columns.resize(v.width);
  for (int64_t i = 0; i < n; ++i) {
    // Picks the nearest lower picture column: 4 columns in a window of 8 give 0, 0, 1, 1, 2, 2, 3,
    // 3, and mirrored 3, 3, 2, 2, 1, 1, 0, 0. With a width of 0 the loop does not run, so nothing
    // is divided by zero.
    const int64_t column = v.mirror_x ? (n - i - 1) * p.width / n : p.width * i / n;
    v.columns[i] = static_cast<int>(column) * bytes;
  }
  v.rows.resize(v.height);
  for (int64_t j = 0; j < m; ++j)
    v.rows[j] = static_cast<int>(v.mirror_y ? (m - j - 1) * p.height / m : p.height * j / m);
}

void view_zoom(PictureView& v, const Picture& p, int percent) {
  view_resize(v, p, percent * p.width / 100, percent * p.height / 100);
}

// Scaling down skips picture rows, so a change may be invisible: 8 rows in a window of 4 show rows
// 0, 2, 4, 6, and a change to row 3 alone returns false.
bool view_window_rows(const PictureView& v, int top, int bottom, int& first, int& last) {
  first = v.height;
  last = -1;
  for (int j = 0; j < v.height; ++j) {
    if (v.rows[j] < top || v.rows[j] > bottom) continue;
    first = std::min(first, j);
    last = j;
  }
  return last >= 0;
}

std::array<uint8_t, 768> view_palette(const Picture& p, const PictureView& v) {
  std::array<uint8_t, 768> colours = p.palette;
  if (v.grey) {
    for (int i = 0; i < 256; ++i) {
      const uint8_t g = picture_grey_level(colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]);
      colours[3 * i] = colours[3 * i + 1] = colours[3 * i + 2] = g;
    }
  }
  return colours;
}

void view_compose(const Picture& p, const PictureView& v, RgbaImage& out) {
  out.width = v.width;
  out.height = v.height;
  const size_t line = static_cast<size_t>(v.width) * 4;
  out.rgba.assign(line * v.height, 0);
  const std::array<uint8_t, 768> colours = view_palette(p, v);
  const bool cover = p.track_coverage;
  for (int j = 0; j < v.height; ++j) {
    uint8_t* o = out.rgba.data() + line * j;
    const int y = v.rows[j];
    // Consecutive window rows showing the same picture row share its pixels.
    if (j > 0 && v.rows[j - 1] == y) {
      std::memcpy(o, o - line, line);
      continue;
    }
    const uint8_t* row = picture_row(p, y);
    const uint8_t* alpha = picture_coverage_row(p, y);
    for (int i = 0; i < v.width; ++i, o += 4) {
      const int c = v.columns[i];
      if (!row) {
        // A missing band reads as slot 0, so a paletted picture shows that slot's colour, while
        // true colour shows black.
        o[0] = colours[0], o[1] = colours[1], o[2] = colours[2];
        if (p.true_colour) o[0] = o[1] = o[2] = 0;
      } else if (p.true_colour) {
        o[0] = row[c + 2], o[1] = row[c + 1], o[2] = row[c];
        if (v.grey) o[0] = o[1] = o[2] = picture_grey_level(o[0], o[1], o[2]);
      } else {
        const uint8_t* rgb = &colours[3 * row[c]];
        o[0] = rgb[0], o[1] = rgb[1], o[2] = rgb[2];
      }
      // The column table holds byte offsets, but coverage has one byte per pixel, so true-colour
      // offsets are divided by 3.
      const int x = p.true_colour ? c / 3 : c;
      o[3] = !cover || (alpha && alpha[x]) ? 255 : 0;
    }
  }
}

std::string view_caption(const Picture& p, const PictureView& v) {
  char text[160];
  // The scales compare window with picture: 640 over 320 shows 2.00. Without a picture they are 0
  // instead of a division by zero.
  const double sx = p.width ? double(v.width) / p.width : 0;
  const double sy = p.height ? double(v.height) / p.height : 0;
  if (p.true_colour) {
    std::snprintf(text, sizeof text, "ZView: %s %dx%d TrueColor %3.2f:%3.2f",
                  p.caption_name.c_str(), p.width, p.height, sx, sy);
  } else {
    std::snprintf(text, sizeof text, "ZView: %s %dx%dx%d [%d] %3.2f:%3.2f", p.caption_name.c_str(),
                  p.width, p.height, p.palette_count, p.distinct_count, sx, sy);
  }
  return text;
}

}  // namespace zeti
