#include "drawn_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "outline_font.h"

namespace mkfonts {

namespace {

// Stroke widths and the centre lines shared by every line graphic, so that lines
// of neighbouring cells meet: a vertical stroke covers columns [cx, cx + lw), a
// horizontal one rows [cy, cy + lh).
struct Strokes {
  int lw, lh, cx, cy;
};

Strokes strokes_of(const CellBitmap& c) {
  Strokes s;
  s.lw = std::max(1, (c.width + 6) / 12);
  s.lh = std::max(1, (c.height + 6) / 12);
  s.cx = (c.width - s.lw) / 2;
  s.cy = (c.height - s.lh) / 2;
  return s;
}

struct Point {
  double x, y;
};

// Even-odd test of the pixel centres; a shared edge goes to exactly one side.
void fill_polygon(CellBitmap& c, const std::vector<Point>& poly) {
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      bool inside = false;
      for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
      }
      if (inside) c.set(x, y);
    }
  }
}

// Pixels whose centre lies within half a stroke of the segment; at least half a
// pixel, which keeps a thin line connected at any slope.
void draw_segment(CellBitmap& c, Point a, Point b, double width) {
  const double reach = std::max(0.5, width / 2.0);
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
      if (ex * ex + ey * ey <= reach * reach + 1e-9) c.set(x, y);
    }
  }
}

void fill_ellipse(CellBitmap& c, double cx, double cy, double rx, double ry, bool on) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) c.set(x, y, on);
    }
  }
}

// ---- Box drawings: arms up, down, left, right, each none (0), single (1) or double (2).

enum Arm { kUp, kDown, kLeft, kRight };

bool parse_box_name(std::string name, int arms[4]) {
  std::fill(arms, arms + 4, 0);
  int style = 1;
  if (name.rfind("light-", 0) == 0) {
    name = name.substr(6);
  } else if (name.rfind("double-", 0) == 0) {
    style = 2;
    name = name.substr(7);
  }
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find("-and-", start);
    std::string group =
        name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int s = style;
    if (group.size() > 7 && group.compare(group.size() - 7, 7, "-single") == 0) {
      s = 1;
      group.resize(group.size() - 7);
    } else if (group.size() > 7 && group.compare(group.size() - 7, 7, "-double") == 0) {
      s = 2;
      group.resize(group.size() - 7);
    }
    if (group == "cross") {
      std::fill(arms, arms + 4, s);
    } else if (group == "vertical") {
      arms[kUp] = arms[kDown] = s;
    } else if (group == "horizontal") {
      arms[kLeft] = arms[kRight] = s;
    } else if (group == "up") {
      arms[kUp] = s;
    } else if (group == "down") {
      arms[kDown] = s;
    } else if (group == "left") {
      arms[kLeft] = s;
    } else if (group == "right") {
      arms[kRight] = s;
    } else {
      return false;
    }
    if (end == std::string::npos) break;
    start = end + 5;
  }
  return true;
}

// How far a stroke of an arm reaches into the junction, along one axis. The
// positions are the three stroke offsets across that axis: near (the double
// stroke on the side of `side`), centre (single) and far (the other double
// stroke). `side` and `other` are the perpendicular arms on the stroke's own side
// and on the opposite side; `ahead` is the arm continuing straight on.
// Returns the stroke's inner end as an index: 0 near, 1 centre, 2 far.
int single_reach(int side_a, int side_b, int ahead) {
  if (side_a == 2 && side_b == 2 && !ahead) return 0;    // stops at the near stroke of a double bar
  if (!ahead && (side_a == 2 || side_b == 2)) return 2;  // corner: reaches the far stroke
  return 1;
}
int double_reach(int side, int other) {
  if (side == 2) return 0;
  if (side == 1) return 1;
  if (other == 2) return 2;
  return 1;
}

void draw_box(CellBitmap& c, const int arms[4]) {
  const Strokes s = strokes_of(c);
  // Double strokes lie two stroke widths either side of the single one; in narrow
  // cells one, so that they stay off the cell's edges.
  const int gx = c.width >= 10 ? s.lw * 2 : s.lw;
  const int gy = c.height >= 10 ? s.lh * 2 : s.lh;
  // Stroke positions across each axis: [near/top-or-left, centre, far].
  const int xs[3] = {s.cx - gx, s.cx, s.cx + gx};
  const int ys[3] = {s.cy - gy, s.cy, s.cy + gy};
  // Vertical arms. For the up arm the stroke ends at the bottom of the chosen
  // horizontal stroke; for the down arm it starts at that stroke's top.
  for (int arm : {kUp, kDown}) {
    const int style = arms[arm];
    if (!style) continue;
    const int ahead = arms[arm == kUp ? kDown : kUp];
    auto span = [&](int x, int reach_index) {
      // reach_index counts from the arm's own side: for the up arm 0 is the top stroke.
      const int y = arm == kUp ? ys[reach_index] : ys[2 - reach_index];
      if (arm == kUp)
        c.fill(x, 0, x + s.lw, y + s.lh);
      else
        c.fill(x, y, x + s.lw, c.height);
    };
    if (style == 1) {
      span(xs[1], single_reach(arms[kLeft], arms[kRight], ahead));
    } else {
      span(xs[0], double_reach(arms[kLeft], arms[kRight]));
      span(xs[2], double_reach(arms[kRight], arms[kLeft]));
    }
  }
  for (int arm : {kLeft, kRight}) {
    const int style = arms[arm];
    if (!style) continue;
    const int ahead = arms[arm == kLeft ? kRight : kLeft];
    auto span = [&](int y, int reach_index) {
      const int x = arm == kLeft ? xs[reach_index] : xs[2 - reach_index];
      if (arm == kLeft)
        c.fill(0, y, x + s.lw, y + s.lh);
      else
        c.fill(x, y, c.width, y + s.lh);
    };
    if (style == 1) {
      span(ys[1], single_reach(arms[kUp], arms[kDown], ahead));
    } else {
      span(ys[0], double_reach(arms[kUp], arms[kDown]));
      span(ys[2], double_reach(arms[kDown], arms[kUp]));
    }
  }
}

// ---- Bands and thin lines of the third supplementary set.

bool draw_band_parts(CellBitmap& c, const std::string& name) {
  const Strokes s = strokes_of(c);
  const int w = c.width, h = c.height;
  const int band_top = h / 3, band_bottom = 2 * h / 3;
  std::stringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '+')) {
    if (part == "hband-middle-third" || part == "hband-full") {
      c.fill(0, band_top, w, band_bottom);
    } else if (part == "hband-right-half") {
      c.fill(s.cx, band_top, w, band_bottom);
    } else if (part == "hband-left-half") {
      c.fill(0, band_top, s.cx + s.lw, band_bottom);
    } else if (part == "line-up") {
      c.fill(s.cx, 0, s.cx + s.lw, band_top + 1);
    } else if (part == "line-down") {
      c.fill(s.cx, band_bottom - 1, s.cx + s.lw, h);
    } else if (part == "vline") {
      c.fill(s.cx, 0, s.cx + s.lw, h);
    } else {
      return false;
    }
  }
  return true;
}

// "diag-uc-ml-lc": a thin polyline through the named points: upper centre, lower
// centre, middle left, middle right, all on the centre lines of the line graphics.
bool draw_diagonals(CellBitmap& c, const std::string& name) {
  const Strokes s = strokes_of(c);
  const double mx = s.cx + s.lw / 2.0, my = s.cy + s.lh / 2.0;
  const std::map<std::string, Point> points = {{"uc", {mx, 0}},
                                               {"lc", {mx, static_cast<double>(c.height)}},
                                               {"ml", {0, my}},
                                               {"mr", {static_cast<double>(c.width), my}}};
  std::vector<Point> path;
  std::stringstream in(name.substr(5));
  std::string token;
  while (std::getline(in, token, '-')) {
    auto it = points.find(token);
    if (it == points.end()) return false;
    path.push_back(it->second);
  }
  if (path.size() < 2) return false;
  for (size_t i = 1; i < path.size(); ++i) draw_segment(c, path[i - 1], path[i], s.lw);
  return true;
}

void draw_arrow(CellBitmap& c, char direction) {
  const Strokes s = strokes_of(c);
  const double w = c.width, h = c.height;
  const double mx = s.cx + s.lw / 2.0, my = s.cy + s.lh / 2.0;
  switch (direction) {
    case 'r': {
      const double head = std::max(1.0, std::round(w / 3));
      c.fill(0, s.cy, static_cast<int>(w - head) + 1, s.cy + s.lh);
      fill_polygon(c, {{w - head, my - h / 4 - 0.5}, {w, my}, {w - head, my + h / 4 + 0.5}});
      break;
    }
    case 'l': {
      const double head = std::max(1.0, std::round(w / 3));
      c.fill(static_cast<int>(head) - 1, s.cy, c.width, s.cy + s.lh);
      fill_polygon(c, {{head, my - h / 4 - 0.5}, {0, my}, {head, my + h / 4 + 0.5}});
      break;
    }
    case 'u': {
      const double head = std::max(1.0, std::round(h / 3));
      c.fill(s.cx, static_cast<int>(head) - 1, s.cx + s.lw, c.height);
      fill_polygon(c, {{mx - w / 4 - 0.5, head}, {mx, 0}, {mx + w / 4 + 0.5, head}});
      break;
    }
    default: {
      const double head = std::max(1.0, std::round(h / 3));
      c.fill(s.cx, 0, s.cx + s.lw, static_cast<int>(h - head) + 1);
      fill_polygon(c, {{mx - w / 4 - 0.5, h - head}, {mx, h}, {mx + w / 4 + 0.5, h - head}});
      break;
    }
  }
}

// Key symbols: a key cap outline with the key's sign inside; small cells get
// only the sign.
struct KeySymbol {
  const char* name;
  char32_t sign;
};
constexpr KeySymbol kKeySymbols[] = {
    {"key-APB-cursor-left", U'\u2190'},
    {"key-APF-cursor-right", U'\u2192'},
    {"key-APD-cursor-down", U'\u2193'},
    {"key-APU-cursor-up", U'\u2191'},
    {"key-APR-return", U'\u21B5'},
    {"key-APH-home", U'\u21F1'},
    {"key-INI", U'*'},
    {"key-TER", U'#'},
    {"key-DCT", U'\u00D7'},
    {"key-lock", U'\u21EA'},
    {"key-shift", U'\u21E7'},
    {"key-ctrl", U'\u2303'},
    {"key-alt", U'\u2387'},
    {"key-command", U'\u2318'},
    {"key-altgr", U'G'},
    {"key-control-other", U'^'},
};

bool draw_key(CellBitmap& c, const std::string& name, const OutlineFont& font) {
  for (const KeySymbol& k : kKeySymbols) {
    if (name != k.name) continue;
    if (c.width >= 8 && c.height >= 8) {
      const int w = c.width, h = c.height;
      c.fill(1, 0, w - 1, 1);
      c.fill(1, h - 1, w - 1, h);
      c.fill(0, 1, 1, h - 1);
      c.fill(w - 1, 1, w, h - 1);
      const int m = w >= 14 ? 3 : 2;
      const int mv = h >= 14 ? 3 : 2;
      render_fitted(font, k.sign, c, m, mv, w - 2 * m, h - 2 * mv);
    } else {
      render_fitted(font, k.sign, c, 0, 0, c.width, c.height);
    }
    return true;
  }
  return false;
}

}  // namespace

void draw_mosaic(CellBitmap& cell, int bits) {
  const int xs[3] = {0, cell.width / 2, cell.width};
  const int ys[4] = {0, cell.height / 3, 2 * cell.height / 3, cell.height};
  for (int i = 0; i < 6; ++i) {
    if (!(bits & (1 << i))) continue;
    const int col = i % 2, row = i / 2;
    cell.fill(xs[col], ys[row], xs[col + 1], ys[row + 1]);
  }
}

bool draw_graphic(CellBitmap& c, const GlyphSpec& spec, const OutlineFont& font) {
  const std::string& name = spec.graphic;
  const int w = c.width, h = c.height;
  if (!spec.fill.empty()) {
    // The outline's corners at the cell's halves and thirds fall on the mosaic
    // boundaries, so these shapes join block mosaics and each other.
    std::vector<Point> poly;
    for (const FillPoint& p : spec.fill)
      poly.push_back(
          {static_cast<double>(w * p.x_num / p.x_den), static_cast<double>(h * p.y_num / p.y_den)});
    fill_polygon(c, poly);
    return true;
  }
  if (name == "block-full") {
    c.fill(0, 0, w, h);
  } else if (name == "block-lower-half") {
    c.fill(0, h / 2, w, h);
  } else if (name == "block-upper-half") {
    c.fill(0, 0, w, h / 2);
  } else if (name == "block-left-half") {
    c.fill(0, 0, w / 2, h);
  } else if (name == "block-right-half") {
    c.fill(w / 2, 0, w, h);
  } else if (name.rfind("vertical-one-eighth-block-", 0) == 0) {
    const int k = std::atoi(name.c_str() + 26);  // the k-th eighth from the left
    const int bar = std::max(1, static_cast<int>(std::lround(w / 8.0)));
    const int x0 = static_cast<int>(std::lround(w * (k - 1) / 8.0));
    c.fill(x0, 0, x0 + bar, h);
  } else if (name.rfind("box-", 0) == 0 || name.rfind("line-", 0) == 0) {
    int arms[4];
    if (!parse_box_name(name.substr(name[0] == 'b' ? 4 : 5), arms)) return false;
    draw_box(c, arms);
  } else if (name.find("hband") != std::string::npos) {
    return draw_band_parts(c, name);
  } else if (name.rfind("diag-", 0) == 0) {
    return draw_diagonals(c, name);
  } else if (name.rfind("arrow-", 0) == 0) {
    draw_arrow(c, name[6]);
  } else if (name == "disc-small-centred") {
    fill_ellipse(c, w / 2.0, h / 2.0, std::max(0.8, w / 6.0), std::max(0.8, h / 5.0), true);
  } else if (name == "disc-large") {
    fill_ellipse(c, w / 2.0, h / 2.0, w / 2.0, h / 2.0, true);
  } else if (name == "ring-large") {
    const Strokes s = strokes_of(c);
    fill_ellipse(c, w / 2.0, h / 2.0, w / 2.0, h / 2.0, true);
    fill_ellipse(c, w / 2.0, h / 2.0, w / 2.0 - s.lw, h / 2.0 - s.lh, false);
  } else if (name == "checker-board-fill") {
    const int sq = w >= 6 && h >= 6 ? 2 : 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) c.set(x, y, ((x / sq) + (y / sq)) % 2 == 0);
  } else if (name == "shade-light-25%") {
    for (int y = 0; y < h; y += 2)
      for (int x = (y / 2) % 2; x < w; x += 2) c.set(x, y);
  } else if (name == "shade-medium-50%") {
    for (int y = 0; y < h; ++y)
      for (int x = y % 2; x < w; x += 2) c.set(x, y);
  } else if (name == "shade-dark-75%") {
    c.fill(0, 0, w, h);
    for (int y = 1; y < h; y += 2)
      for (int x = (y / 2) % 2; x < w; x += 2) c.set(x, y, false);
  } else if (name == "substitute-box") {
    // An inverted question mark box.
    CellBitmap mark(w, h);
    render_letter(font, U'?', mark);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) c.set(x, y, !mark.at(x, y));
  } else if (name.rfind("key-", 0) == 0) {
    return draw_key(c, name, font);
  } else {
    return false;
  }
  return true;
}

}  // namespace mkfonts
