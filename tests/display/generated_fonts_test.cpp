// Checks on the page fonts the build generates: file sizes, seamless mosaics,
// lines that meet their neighbours, and letters that are there and fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decoder/glyph_tables.h"
#include "display/font_load.h"
#include "display/glyph_expand.h"

namespace zeti {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool at(int x, int y) const { return pixels[y * width + x] != 0; }
  int count() const {
    int n = 0;
    for (uint8_t p : pixels) n += p;
    return n;
  }
  int first_row() const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y)) return y;
    return -1;
  }
  int last_row() const {
    for (int y = height - 1; y >= 0; --y)
      for (int x = 0; x < width; ++x)
        if (at(x, y)) return y;
    return -1;
  }
  bool row_empty(int y) const {
    for (int x = 0; x < width; ++x)
      if (at(x, y)) return false;
    return true;
  }
};

// Connected regions of pixels that are `ink` (8-neighbours for ink, 4 for the
// background) within the rows [y0, y1); with `inner_only` only those that touch no
// edge of the cell (the holes of a letter, when counting background).
int regions(const Image& img, bool ink, int y0, int y1, bool inner_only) {
  const int w = img.width;
  std::vector<int> seen(static_cast<size_t>(w) * img.height, 0);
  int count = 0;
  for (int start = y0 * w; start < y1 * w; ++start) {
    if (seen[start] || (img.pixels[start] != 0) != ink) continue;
    bool edge = false;
    std::vector<int> stack{start};
    seen[start] = 1;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int px = p % w, py = p / w;
      edge = edge || px == 0 || py == 0 || px == w - 1 || py == img.height - 1;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = px + dx, y = py + dy;
          if ((dx == 0 && dy == 0) || (!ink && dx != 0 && dy != 0)) continue;
          if (x < 0 || x >= w || y < y0 || y >= y1) continue;
          const int q = y * w + x;
          if (!seen[q] && (img.pixels[q] != 0) == ink) {
            seen[q] = 1;
            stack.push_back(q);
          }
        }
    }
    count += !inner_only || !edge;
  }
  return count;
}

int holes(const Image& img) {
  return regions(img, false, 0, img.height, true);
}

class GeneratedFont {
 public:
  explicit GeneratedFont(int index) {
    state_.font_dir = ZETI_FONT_DIR;
    loaded_ = load_font(state_, index);
  }
  bool loaded() const { return loaded_; }
  const std::string& message() const { return state_.message; }
  Image glyph(GlyphCode code) const {
    Image img{state_.font.width, state_.font.height, std::vector<uint8_t>(state_.font.image_bytes)};
    EXPECT_TRUE(glyph_expand(state_.font, code, img.pixels));
    return img;
  }

 private:
  FontState state_;
  bool loaded_ = false;
};

std::string size_name(int index) {
  return std::to_string(font_entry(index).width) + "x" + std::to_string(font_entry(index).height);
}

// The draw rule column of the glyph list, per glyph code.
std::vector<std::string> draw_rules() {
  std::ifstream in(ZETI_SOURCE_DIR "/resources/glyphs.tsv");
  std::vector<std::string> rules(kFontGlyphCount);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string code, character, rule;
    if (!std::getline(fields, code, '\t') || !std::getline(fields, character, '\t') ||
        !std::getline(fields, rule, '\t') || code.empty() || !std::isdigit(code[0]))
      continue;
    const int g = std::stoi(code);
    if (g >= 0 && g < kFontGlyphCount) rules[g] = rule;
  }
  return rules;
}

long file_size(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return size;
}

// Indices of the sizes a page is normally shown with, from 5 x 7 on, the larger
// sizes beyond the list included.
std::vector<int> readable_sizes() {
  std::vector<int> out;
  for (int i = 0; i < kAllFontCount; ++i)
    if (font_entry(i).width >= 5) out.push_back(i);
  return out;
}

TEST(GeneratedFonts, EveryFileHasExactlyItsSize) {
  for (int i = 0; i < kAllFontCount; ++i) {
    const FontListEntry& e = font_entry(i);
    EXPECT_EQ(file_size(std::string(ZETI_FONT_DIR) + "/" + e.file),
              static_cast<long>(640 * e.height * e.bytes_per_row))
        << e.file;
  }
  EXPECT_EQ(file_size(std::string(ZETI_FONT_DIR) + "/" + kTextFontFile), 2048);
}

TEST(GeneratedFonts, FullBlocksAreAllOnes) {
  for (int i = 0; i < kAllFontCount; ++i) {
    GeneratedFont font(i);
    ASSERT_TRUE(font.loaded()) << font.message();
    for (GlyphCode g : {383, 479, 511, 603}) {
      const Image img = font.glyph(g);
      EXPECT_EQ(img.count(), img.width * img.height) << "glyph " << g << " at " << size_name(i);
    }
    EXPECT_EQ(font.glyph(kBlankGlyph).count(), 0) << size_name(i);
    EXPECT_EQ(font.glyph(416).count(), 0) << size_name(i);
  }
}

// A block mosaic's byte b shows the sixths of bits (b & 0x1F) | ((b & 0x40) >> 1):
// bit 0 top left, 1 top right, 2 middle left, 3 middle right, 4 bottom left,
// 5 bottom right. The sixths are split at W/2, H/3 and 2H/3, where the renderer
// cuts separated mosaics.
TEST(GeneratedFonts, MosaicsCoverExactlyTheirSixths) {
  for (int i = 0; i < kAllFontCount; ++i) {
    GeneratedFont font(i);
    ASSERT_TRUE(font.loaded()) << font.message();
    const int w = font_entry(i).width, h = font_entry(i).height;
    for (int byte = 0x20; byte < 0x80; ++byte) {
      if (byte >= 0x40 && byte < 0x60) continue;  // columns 4 and 5 are other graphics
      const GlyphCode g = glyph_for_code(kSetMosaic, static_cast<uint8_t>(byte));
      const int bits = (byte & 0x1F) | ((byte & 0x40) >> 1);
      const Image img = font.glyph(g);
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        const int row = y < h / 3 ? 0 : y < 2 * h / 3 ? 1 : 2;
        for (int x = 0; x < w; ++x) {
          const int sixth = row * 2 + (x < w / 2 ? 0 : 1);
          wrong += img.at(x, y) != ((bits >> sixth) & 1);
        }
      }
      EXPECT_EQ(wrong, 0) << "glyph " << g << " at " << size_name(i);
    }
  }
}

TEST(GeneratedFonts, SixthsTileTheCellWithoutOverlap) {
  for (int i : {4, 9, 14, 15, 21, 26, 27, kAllFontCount - 1}) {  // 6x10 ... 24x24, 30x50
    GeneratedFont font(i);
    ASSERT_TRUE(font.loaded()) << font.message();
    const int w = font_entry(i).width, h = font_entry(i).height;
    std::vector<int> cover(w * h, 0);
    for (int bit = 0; bit < 6; ++bit) {
      const Image img = font.glyph(static_cast<GlyphCode>(bit == 5 ? 480 : 416 + (1 << bit)));
      EXPECT_GT(img.count(), 0) << "sixth " << bit << " at " << size_name(i);
      for (int p = 0; p < w * h; ++p) cover[p] += img.pixels[p];
    }
    for (int p = 0; p < w * h; ++p)
      EXPECT_EQ(cover[p], 1) << "pixel " << p << " at " << size_name(i);
  }
}

// Lines and bands that leave the cell do so on the same rows or columns in every
// glyph, so that they continue in the neighbouring cell.
TEST(GeneratedFonts, LinesMeetAtTheCellEdges) {
  for (int i : readable_sizes()) {
    GeneratedFont font(i);
    ASSERT_TRUE(font.loaded()) << font.message();
    const int w = font_entry(i).width, h = font_entry(i).height;
    auto left_edge = [&](GlyphCode g) {
      std::vector<int> rows;
      const Image img = font.glyph(g);
      for (int y = 0; y < h; ++y)
        if (img.at(0, y)) rows.push_back(y);
      return rows;
    };
    auto right_edge = [&](GlyphCode g) {
      std::vector<int> rows;
      const Image img = font.glyph(g);
      for (int y = 0; y < h; ++y)
        if (img.at(w - 1, y)) rows.push_back(y);
      return rows;
    };
    auto top_edge = [&](GlyphCode g) {
      std::vector<int> cols;
      const Image img = font.glyph(g);
      for (int x = 0; x < w; ++x)
        if (img.at(x, 0)) cols.push_back(x);
      return cols;
    };
    auto bottom_edge = [&](GlyphCode g) {
      std::vector<int> cols;
      const Image img = font.glyph(g);
      for (int x = 0; x < w; ++x)
        if (img.at(x, h - 1)) cols.push_back(x);
      return cols;
    };
    const std::string at = " at " + size_name(i);
    // Thin lines of the third set (272 vertical, 273 horizontal, 282 cross) and the
    // code page's box drawings (563 vertical, 580 horizontal).
    const std::vector<int> hline = left_edge(273), vline = top_edge(272);
    ASSERT_FALSE(hline.empty()) << at;
    ASSERT_FALSE(vline.empty()) << at;
    EXPECT_EQ(right_edge(273), hline) << at;
    EXPECT_EQ(bottom_edge(272), vline) << at;
    for (GlyphCode g : {274, 276, 278, 280, 281, 282, 580, 581, 602, 576})
      EXPECT_EQ(right_edge(g), hline) << g << at;
    for (GlyphCode g : {275, 277, 279, 280, 281, 282, 580, 581, 575, 601})
      EXPECT_EQ(left_edge(g), hline) << g << at;
    for (GlyphCode g : {274, 275, 278, 279, 280, 282, 563, 581, 602})
      EXPECT_EQ(bottom_edge(g), vline) << g << at;
    for (GlyphCode g : {276, 277, 278, 279, 281, 282, 563, 581, 576})
      EXPECT_EQ(top_edge(g), vline) << g << at;
    // The thick bands of 256 to 259 and 268 run at the mosaics' middle third.
    std::vector<int> band;
    for (int y = h / 3; y < 2 * h / 3; ++y) band.push_back(y);
    for (GlyphCode g : {256, 257, 259, 268}) EXPECT_EQ(left_edge(g), band) << g << at;
    for (GlyphCode g : {256, 257, 258, 268}) EXPECT_EQ(right_edge(g), band) << g << at;
    // Double lines: the same two strokes in the straight pieces and the junctions.
    EXPECT_EQ(top_edge(570), bottom_edge(570)) << at;
    EXPECT_EQ(top_edge(570).size(), 2 * vline.size()) << at;
    EXPECT_EQ(left_edge(589), right_edge(589)) << at;
    for (GlyphCode g : {569, 588, 590}) EXPECT_EQ(top_edge(g), top_edge(570)) << g << at;
    for (GlyphCode g : {586, 587, 590}) EXPECT_EQ(left_edge(g), left_edge(589)) << g << at;
  }
}

TEST(GeneratedFonts, LettersArePresentAndBlanksEmpty) {
  const std::vector<std::string> rules = draw_rules();
  ASSERT_EQ(rules[65], "font");
  for (int i = 0; i < kAllFontCount; ++i) {
    GeneratedFont font(i);
    ASSERT_TRUE(font.loaded()) << font.message();
    for (int g = 0; g < kFontGlyphCount; ++g) {
      const int ink = font.glyph(static_cast<GlyphCode>(g)).count();
      if (rules[g] == "blank") {
        EXPECT_EQ(ink, 0) << "glyph " << g << " at " << size_name(i);
      } else if (rules[g] == "font" && font_entry(i).width >= 5) {
        // In the thumbnail sizes a thin character may vanish; from 5 x 7 on every one
        // leaves a mark.
        EXPECT_GT(ink, 0) << "glyph " << g << " at " << size_name(i);
      }
    }
  }
}

TEST(GeneratedFonts, DescendersReachBelowTheBaseline) {
  for (int i : readable_sizes()) {
    if (font_entry(i).height < 10) continue;
    GeneratedFont font(i);
    const Image capital = font.glyph('H');
    const int baseline = capital.last_row() + 1;
    for (char c : {'g', 'j', 'p', 'q', 'y'}) {
      const Image img = font.glyph(static_cast<GlyphCode>(c));
      // At least two rows of descender, and the cell's last row is not needed for them
      // to end: nothing is cut off at the bottom.
      EXPECT_GE(img.last_row(), baseline + 1) << c << " at " << size_name(i);
      EXPECT_GE(capital.first_row(), 0) << size_name(i);
    }
  }
  const GeneratedFont f12x10(kStartFontIndex);
  const Image g = f12x10.glyph('g');
  EXPECT_GT(g.last_row(), 7);
}

// Every accented letter of the composition table shows its accent, in the sizes from
// eight rows on (in seven rows a capital leaves no room for an accent above it).
TEST(GeneratedFonts, AccentsAreVisible) {
  for (int i : readable_sizes()) {
    if (font_entry(i).height < 8) continue;
    GeneratedFont font(i);
    ASSERT_TRUE(font.loaded()) << font.message();
    for (int letter = 1; letter <= 38; ++letter) {
      const GlyphCode base = kCompositionTable[letter][0];
      const Image plain = font.glyph(base);
      for (int d = 1; d < 16; ++d) {
        const GlyphCode g = kCompositionTable[letter][d];
        if (g == base) continue;
        const Image accented = font.glyph(g);
        EXPECT_TRUE(accented.pixels != plain.pixels)
            << "glyph " << g << " (" << kCompositionLetters[letter - 1] << "+" << d << ") at "
            << size_name(i);
      }
    }
  }
}

TEST(GeneratedFonts, LettersDifferFromEachOther) {
  for (int i : readable_sizes()) {
    if (font_entry(i).height < 8) continue;
    GeneratedFont font(i);
    std::vector<std::vector<uint8_t>> seen;
    for (GlyphCode g = 'A'; g <= 'Z'; ++g) seen.push_back(font.glyph(g).pixels);
    for (GlyphCode g = 'a'; g <= 'z'; ++g) seen.push_back(font.glyph(g).pixels);
    for (GlyphCode g = '0'; g <= '9'; ++g) seen.push_back(font.glyph(g).pixels);
    for (size_t a = 0; a < seen.size(); ++a)
      for (size_t b = a + 1; b < seen.size(); ++b)
        EXPECT_TRUE(seen[a] != seen[b]) << a << " and " << b << " at " << size_name(i);
  }
}

// What tells the letters apart that small cells used to merge: the diagonal of "z"
// against the two bars of "=", the waist of "8" against the one hole of "0" and
// "O", and the two dots of the umlauts above their letters. Every size from 5 x 7 on
// (below that no letter can be read).
TEST(GeneratedFonts, SmallLettersKeepWhatTellsThemApart) {
  auto glyph = [](const GeneratedFont& f, char c) {
    return f.glyph(glyph_for_code(kSetPrimary, static_cast<uint8_t>(c)));
  };
  for (int i : readable_sizes()) {
    GeneratedFont font(i);
    ASSERT_TRUE(font.loaded()) << font.message();
    const std::string at = " at " + size_name(i);
    const Image z = glyph(font, 'z'), equals = glyph(font, '=');
    auto gap_inside = [](const Image& img) {
      for (int y = img.first_row(); y >= 0 && y <= img.last_row(); ++y)
        if (img.row_empty(y)) return true;
      return false;
    };
    EXPECT_FALSE(gap_inside(z)) << "z has its diagonal" << at;
    EXPECT_TRUE(gap_inside(equals)) << "= has two bars" << at;

    const Image zero = glyph(font, '0'), eight = glyph(font, '8'), o = glyph(font, 'O');
    EXPECT_EQ(holes(eight), 2) << "8" << at;
    EXPECT_EQ(holes(zero), 1) << "0" << at;
    EXPECT_EQ(holes(o), 1) << "O" << at;
    EXPECT_TRUE(zero.pixels != o.pixels) << "0 and O" << at;

    // The umlauts: two dots above the plain letter's top, apart from each other.
    for (const auto& [base, umlaut] : {std::pair<char, GlyphCode>{'u', compose_glyph('u', 8)},
                                       {'a', compose_glyph('a', 8)},
                                       {'o', compose_glyph('o', 8)}}) {
      const Image plain = glyph(font, base), dotted = font.glyph(umlaut);
      const int top = plain.first_row();
      ASSERT_GT(top, 0) << base << at;
      EXPECT_EQ(regions(dotted, true, 0, top, false), 2) << base << " umlaut" << at;
    }
  }
}

}  // namespace
}  // namespace zeti
