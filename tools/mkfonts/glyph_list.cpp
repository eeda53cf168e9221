/*
 * Reads the tab-separated glyph list into a vector indexed by glyph code, so the lines may come in
 * any order. Each data line is split into fields, its draw rule is chosen from the third one, and
 * a graphic's note may add an outline of fractional points. The first bad line ends the reading
 * with an error naming its line number, and out may then be partly filled.
 */
#include "glyph_list.h"

#include <fstream>
#include <sstream>

namespace mkfonts {

namespace {

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// "1/2" or "0" or "1"
bool parse_fraction(const std::string& s, int& num, int& den) {
  // Without a slash, substr takes the whole string and the denominator is 1: "1/2" gives 1 and 2,
  // "1" gives 1 and 1.
  size_t slash = s.find('/');
  try {
    num = std::stoi(s.substr(0, slash));
    den = slash == std::string::npos ? 1 : std::stoi(s.substr(slash + 1));
  } catch (...) {
    return false;
  }
  // Keeps the point within the cell and the divisor nonzero for draw_graphic.
  return den > 0 && num >= 0 && num <= den;
}

// The outline "fill (x,y)(x,y)..." of a note, if it has one.
bool parse_fill(const std::string& note, std::vector<FillPoint>& points) {
  size_t at = note.find("fill (");
  // No outline is a success with points left empty; draw_graphic then goes by the name.
  if (at == std::string::npos) return true;
  // Five, not six, so that at stands on the opening parenthesis the loop tests for.
  at += 5;
  while (at < note.size() && note[at] == '(') {
    size_t comma = note.find(',', at);
    size_t close = note.find(')', at);
    if (comma == std::string::npos || close == std::string::npos || comma > close) return false;
    FillPoint p{};
    if (!parse_fraction(note.substr(at + 1, comma - at - 1), p.x_num, p.x_den) ||
        !parse_fraction(note.substr(comma + 1, close - comma - 1), p.y_num, p.y_den))
      return false;
    points.push_back(p);
    at = close + 1;
  }
  return points.size() >= 3;
}

}  // namespace

bool read_glyph_list(const std::string& path, int count, std::vector<GlyphSpec>& out,
                     std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": Datei nicht lesbar";
    return false;
  }
  out.assign(count, GlyphSpec{});
  std::vector<bool> seen(count, false);
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty() || line[0] == '#' || line.rfind("glyph\t", 0) == 0) continue;
    std::vector<std::string> f = split_tabs(line);
    std::string where = path + ":" + std::to_string(line_number) + ": ";
    if (f.size() < 3) {
      error = where + "zu wenige Spalten";
      return false;
    }
    GlyphSpec g;
    try {
      g.code = std::stoi(f[0]);
      if (f[1].rfind("U+", 0) == 0)
        g.character = static_cast<char32_t>(std::stoul(f[1].substr(2), nullptr, 16));
    } catch (...) {
      error = where + "Zahl erwartet";
      return false;
    }
    // The range tests must come before seen[g.code], which is not bounds-checked.
    if (g.code < 0 || g.code >= count || seen[g.code]) {
      error = where + "Glyphe fehlt, doppelt oder außerhalb";
      return false;
    }
    const std::string& draw = f[2];
    if (draw == "font") {
      g.rule = g.character ? DrawRule::Font : DrawRule::Blank;
    } else if (draw.rfind("mosaic2x3:", 0) == 0) {
      g.rule = DrawRule::Mosaic;
      // The mask keeps the six mosaic bits: 65 becomes 1.
      g.mosaic_bits = std::atoi(draw.c_str() + 10) & 0x3F;
    } else if (draw.rfind("graphic:", 0) == 0) {
      g.rule = DrawRule::Graphic;
      g.graphic = draw.substr(8);
      if (!parse_fill(f.size() > 4 ? f[4] : "", g.fill)) {
        error = where + "Umriss nicht lesbar";
        return false;
      }
    } else {
      g.rule = DrawRule::Blank;  // "blank" and "unknown"
    }
    seen[g.code] = true;
    out[g.code] = g;
  }
  // Duplicates were refused above, so what remains to check is gaps; the lowest missing code is
  // reported.
  for (int i = 0; i < count; ++i) {
    if (!seen[i]) {
      error = path + ": Glyphe " + std::to_string(i) + " fehlt";
      return false;
    }
  }
  return true;
}

}  // namespace mkfonts
