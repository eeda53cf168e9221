// font: prints the glyphs of a font file as rows of '#' (foreground) and '.'.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

constexpr char kUsage[] =
    "Aufruf: zeti-tool font DATEI.FNT [--glyph N | --glyph N-M] [--size BxH]\n"
    "Zeigt die Glyphen einer Schriftdatei als Zeichenbild ('#' gesetzt, '.' leer).\n"
    "Die Zellgröße wird aus dem Dateinamen gelesen (CPT12X10.FNT, ASC08X08.FNT),\n"
    "sonst mit --size angegeben, z.B. --size 12x10.\n";

// "12x10" or "12X10"
bool parse_size(const std::string& s, int& w, int& h) {
  // strtol leaves end on the first character it did not read, so one call both converts and
  // checks: for "12x10" a becomes 12 and end stands on the 'x', while "x10" is refused because no
  // digit was read.
  char* end = nullptr;
  long a = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  long b = std::strtol(rest, &end, 10);
  if (end == rest || *end) return false;
  // The range is checked while the values are still long, so the casts below cannot narrow them. w
  // and h are written only after every check, so a refused text leaves the caller's values alone.
  if (a < 1 || a > 64 || b < 1 || b > 64) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// The cell size of a file named like CPT12X10.FNT.
bool size_from_name(const std::string& path, int& w, int& h) {
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is taken
  // as the name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // Twelve characters are three of prefix, five of size and four of extension: in CPT12X10.FNT
  // index 5 is the 'X' and substr(3, 5) is "12X10". Prefix and extension are not compared with
  // anything.
  if (name.size() != 12 || (name[5] != 'X' && name[5] != 'x')) return false;
  return parse_size(name.substr(3, 5), w, h);
}

// "7" gives 7 to 7 and "3-5" gives 3 to 5; "5-3", "3-" and "-2" are refused. The upper limit is
// left to the caller, who knows the glyph count. first and last may already be changed when false
// is returned.
bool parse_range(const std::string& s, long& first, long& last) {
  char* end = nullptr;
  first = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || first < 0) return false;
  if (!*end) {
    last = first;
    return true;
  }
  if (*end != '-') return false;
  const char* rest = end + 1;
  last = std::strtol(rest, &end, 10);
  return end != rest && !*end && last >= first;
}

}  // namespace

int run_font(int argc, char** argv) {
  if (wants_help(argc, argv, kUsage)) return 0;
  std::string file, size_text, glyph_text;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option without a following value fails this test and ends up as an unknown option below.
    // A lone "-" is not an option and is kept as the file name.
    if ((a == "--glyph" || a == "--size") && i + 1 < argc) {
      (a == "--glyph" ? glyph_text : size_text) = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "zeti-tool font: unbekannte Option \"%s\"\n%s", a.c_str(), kUsage);
      return 2;
    } else if (file.empty()) {
      file = a;
    } else {
      std::fprintf(stderr, "zeti-tool font: nur eine Datei angeben\n%s", kUsage);
      return 2;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "zeti-tool font: keine Datei angegeben\n%s", kUsage);
    return 2;
  }
  int w = 0, h = 0;
  // A given --size takes precedence, and a malformed one is an error even if the file name holds a
  // usable size.
  if (!size_text.empty() ? !parse_size(size_text, w, h) : !size_from_name(file, w, h)) {
    std::fprintf(stderr, "zeti-tool font: Zellgröße unbekannt, bitte --size BxH angeben\n");
    return 2;
  }
  auto data = read_input(file);
  if (!data) return 1;
  // Each row starts on a byte boundary: 12 pixels take (12 + 7) / 8 = 2 bytes, so a 12x10 glyph
  // has 20.
  const size_t bytes_per_row = (w + 7) / 8;
  const size_t glyph_bytes = bytes_per_row * h;
  const long count = static_cast<long>(data->size() / glyph_bytes);
  // An empty file leaves no remainder either, so it has to be caught by its count of 0.
  if (count == 0 || data->size() % glyph_bytes) {
    std::fprintf(stderr,
                 "zeti-tool font: %s: %zu Bytes sind keine ganze Zahl von Glyphen zu %dx%d "
                 "(%zu Bytes je Glyphe)\n",
                 file.c_str(), data->size(), w, h, glyph_bytes);
    return 1;
  }
  long first = 0, last = count - 1;
  if (!glyph_text.empty() && (!parse_range(glyph_text, first, last) || last >= count)) {
    std::fprintf(stderr, "zeti-tool font: Glyphe \"%s\" gibt es nicht (0 bis %ld)\n",
                 glyph_text.c_str(), count - 1);
    return 2;
  }
  std::string out;
  for (long g = first; g <= last; ++g) {
    out += "Glyphe " + std::to_string(g) + "\n";
    const uint8_t* row = data->data() + g * glyph_bytes;
    for (int y = 0; y < h; ++y, row += bytes_per_row) {
      // The highest bit is the leftmost pixel: x = 9 tests bit 0x40 of row[1].
      for (int x = 0; x < w; ++x) out += (row[x >> 3] & (0x80 >> (x & 7))) ? '#' : '.';
      out += '\n';
    }
  }
  return write_stdout(out, "font") ? 0 : 1;
}

}  // namespace zeti_tool
