// mkfonts: writes the page fonts CPTwwXhh.FNT of every size of the font lists and
// the picture text font ASC08X08.FNT into a directory, from the glyph list, an
// outline font and, for the small cells, the misc-fixed bitmap faces.
//
//   mkfonts --glyphs glyphs.tsv --font Mono.ttf [--fallback Sans.ttf] --bitmaps DIR --out DIR
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap_font.h"
#include "display/font_list.h"
#include "drawn_glyphs.h"
#include "font_writer.h"
#include "glyph_list.h"
#include "outline_font.h"

namespace {

using mkfonts::BitmapFonts;
using mkfonts::CellBitmap;
using mkfonts::DrawRule;
using mkfonts::GlyphSpec;
using mkfonts::OutlineFont;

// Code page 437 below 0x80 where it differs from ASCII: the pictures of the
// control codes and of 0x7F. From 0x80 on the text font shares the page fonts'
// glyphs 512 to 639.
constexpr char32_t kCp437Low[32] = {0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kCp437Delete = 0x2302;

// Where letters come from: the bitmap faces for the cells they are made for, the
// outline font for the rest and for what the bitmap faces lack.
struct LetterSources {
  OutlineFont outline;
  BitmapFonts bitmaps;
};

bool letter(const LetterSources& fonts, char32_t ch, CellBitmap& cell) {
  return mkfonts::bitmap_letter(fonts.bitmaps, ch, cell) ||
         mkfonts::render_letter(fonts.outline, ch, cell);
}

bool paint(const GlyphSpec& spec, const LetterSources& fonts, CellBitmap& cell,
           std::string& error) {
  switch (spec.rule) {
    case DrawRule::Blank: return true;
    case DrawRule::Mosaic: mkfonts::draw_mosaic(cell, spec.mosaic_bits); return true;
    case DrawRule::Font:
      if (letter(fonts, spec.character, cell)) return true;
      error = "Glyphe " + std::to_string(spec.code) + ": Zeichen fehlt in der Schrift";
      return false;
    case DrawRule::Graphic:
      if (mkfonts::draw_graphic(cell, spec, fonts.outline)) return true;
      error = "Glyphe " + std::to_string(spec.code) + ": unbekannte Grafik " + spec.graphic;
      return false;
  }
  return false;
}

bool write_page_font(const zeti::FontListEntry& e, const std::vector<GlyphSpec>& specs,
                     const LetterSources& fonts, const std::string& dir, std::string& error) {
  std::vector<uint8_t> bytes;
  bytes.reserve(zeti::font_file_bytes(e));
  for (const GlyphSpec& spec : specs) {
    CellBitmap cell(e.width, e.height);
    if (!paint(spec, fonts, cell, error)) return false;
    mkfonts::pack_glyph(cell, e.bytes_per_row, bytes);
  }
  return mkfonts::write_file(dir + "/" + e.file, bytes, error);
}

bool write_text_font(const std::vector<GlyphSpec>& specs, const LetterSources& fonts,
                     const std::string& dir, std::string& error) {
  std::vector<uint8_t> bytes;
  for (int b = 0; b < zeti::kTextFontGlyphs; ++b) {
    CellBitmap cell(8, 8);
    if (b >= 0x80) {
      if (!paint(specs[512 + b - 0x80], fonts, cell, error)) return false;
    } else {
      const char32_t ch = b < 0x20 ? kCp437Low[b] : b == 0x7F ? kCp437Delete : char32_t(b);
      if (ch && ch != U' ' && !letter(fonts, ch, cell)) {
        error = "Textschrift: Zeichen " + std::to_string(b) + " fehlt in der Schrift";
        return false;
      }
    }
    mkfonts::pack_glyph(cell, 1, bytes);
  }
  return mkfonts::write_file(dir + "/" + zeti::kTextFontFile, bytes, error);
}

int usage(FILE* out) {
  std::fputs(
      "Aufruf: mkfonts --glyphs GLYPHS.TSV --font SCHRIFT.TTF [--fallback SCHRIFT.TTF]\n"
      "               --bitmaps VERZEICHNIS --out VERZEICHNIS\n"
      "Schreibt die Seitenschriften CPTwwXhh.FNT aller Größen und ASC08X08.FNT.\n",
      out);
  return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string glyphs, font_path, fallback, bitmap_dir, out;
  for (int i = 1; i < argc; ++i) {
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    const char* a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) return usage(stdout);
    bool ok = !std::strcmp(a, "--glyphs")     ? value(glyphs)
              : !std::strcmp(a, "--font")     ? value(font_path)
              : !std::strcmp(a, "--fallback") ? value(fallback)
              : !std::strcmp(a, "--bitmaps")  ? value(bitmap_dir)
              : !std::strcmp(a, "--out")      ? value(out)
                                              : false;
    if (!ok) {
      std::fprintf(stderr, "mkfonts: unbekanntes oder unvollständiges Argument \"%s\"\n", a);
      return usage(stderr);
    }
  }
  if (glyphs.empty() || font_path.empty() || bitmap_dir.empty() || out.empty())
    return usage(stderr);

  std::string error;
  std::vector<GlyphSpec> specs;
  if (!mkfonts::read_glyph_list(glyphs, zeti::kFontGlyphCount, specs, error)) {
    std::fprintf(stderr, "mkfonts: %s\n", error.c_str());
    return 1;
  }
  LetterSources fonts;
  bool ok = mkfonts::outline_open(fonts.outline, font_path, fallback, error) &&
            mkfonts::bitmap_open(fonts.bitmaps, bitmap_dir, error);
  for (int i = 0; ok && i < zeti::kAllFontCount; ++i)
    ok = write_page_font(zeti::font_entry(i), specs, fonts, out, error);
  if (ok) ok = write_text_font(specs, fonts, out, error);
  mkfonts::bitmap_close(fonts.bitmaps);
  mkfonts::outline_close(fonts.outline);
  if (!ok) {
    std::fprintf(stderr, "mkfonts: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
