// mkbitmaps --fonts DIR --out DIR [--icons DIR]: writes the BMP and ICO files that the
// resource script includes, from the generated page fonts and the built-in pixel art,
// and with --icons the program icon as PNG files in the icon theme's folders.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "icon_png.h"
#include "pictures.h"

namespace {

const char kUsage[] =
    "Aufruf: mkbitmaps --fonts ORDNER --out ORDNER [--icons ORDNER]\n"
    "Schreibt die Bitmaps und Symbole der Programmressourcen (Bnnnn.BMP, Innnn.ICO),\n"
    "mit --icons das Programmsymbol als PNG (ORDNER/NxN/apps/zeti.png).\n";

// Reports the failing path itself, so the caller only has to turn false into an exit code.
bool read_font(const std::string& dir, const char* name, int w, int h, mkbitmaps::PageFont& f) {
  std::string path = dir + "/" + name;
  if (mkbitmaps::page_font_read(path, w, h, f)) return true;
  std::fprintf(stderr, "mkbitmaps: %s: Schrift fehlt oder ist zu kurz\n", path.c_str());
  return false;
}

}  // namespace

// Exits with 2 for a command line it cannot use, with 1 when a font cannot be read or an output
// file cannot be written, and with 0 otherwise.
int main(int argc, char** argv) {
  std::string fonts_dir, out_dir, icons_dir;
  for (int i = 1; i < argc; ++i) {
    // Help wins as soon as it is reached, but arguments are taken in order, so an unknown one
    // before it ends the program first.
    if (!std::strcmp(argv[i], "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // An option that stands last without its value fails the i + 1 test and ends in the branch for
    // unknown arguments.
    if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc) {
      fonts_dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--icons") && i + 1 < argc) {
      icons_dir = argv[++i];
    } else {
      std::fprintf(stderr, "mkbitmaps: unbekanntes Argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }
  // Only the icon folder may be left out; an empty string stands for an option not given.
  if (fonts_dir.empty() || out_dir.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  mkbitmaps::Fonts fonts;
  // The || chain stops at the first unreadable font, so one message appears. The fonts are read
  // before the output folder is made, so a failure here leaves no partial output.
  if (!read_font(fonts_dir, "CPT12X12.FNT", 12, 12, fonts.cell12) ||
      !read_font(fonts_dir, "CPT06X10.FNT", 6, 10, fonts.cell6) ||
      !read_font(fonts_dir, "CPT05X07.FNT", 5, 7, fonts.cell5) ||
      !read_font(fonts_dir, "CPT08X08.FNT", 8, 8, fonts.cell8) ||
      !read_font(fonts_dir, "CPT24X24.FNT", 24, 24, fonts.cell24))
    return 1;
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  for (const mkbitmaps::Picture& p : mkbitmaps::make_pictures(fonts)) {
    std::string path = out_dir + "/" + p.file;
    if (!mkbitmaps::write_file(path, p.bytes)) {
      std::fprintf(stderr, "mkbitmaps: %s: Datei nicht schreibbar\n", path.c_str());
      return 1;
    }
  }
  std::string error;
  // The && keeps the icon from being drawn when no folder was given. The drawing is the same one
  // that make_pictures puts into the ICO file.
  if (!icons_dir.empty() && !mkbitmaps::write_icon_pngs(mkbitmaps::program_icon(fonts.cell24),
                                                        icons_dir, "zeti", error)) {
    std::fprintf(stderr, "mkbitmaps: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
