// cept2png: a CEPT stream through the decoder and the page renderer, written as the
// PNG image of the page window's client area.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands.h"
#include "display/font_list.h"
#include "display/page_image.h"
#include "display/page_view.h"
#include "display/png_file.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

constexpr char kUsage[] =
    "Aufruf: zeti-tool cept2png DATEI -o BILD.png [--size BxH] [--font BxH] [--phase P]\n"
    "                          [--reveal] [--no-attributes] [--fonts VERZEICHNIS]\n"
    "Dekodiert einen CEPT-Datenstrom (DATEI oder - fuer die Standardeingabe) und schreibt\n"
    "das Bild des Seitenfensters als PNG, so wie Zeti die Seite zeigt.\n"
    "  --size BxH        Innenfläche des Fensters in Pixeln (Vorgabe 504x264, 1:1)\n"
    "  --font BxH        diese Zellgröße der Schriftliste statt der passenden\n"
    "  --phase P         Blinkphase 0 bis 5 (Vorgabe 0)\n"
    "  --reveal          verdeckten Text zeigen (CONCEALED=1)\n"
    "  --no-attributes   Attributdarstellung aus (ATTRIBUTES=1)\n"
    "  --fonts DIR       Verzeichnis der Schriftdateien CPTwwXhh.FNT; Vorgabe: das\n"
    "                    installierte (" ZETI_INSTALLED_FONT_DIR
    "),\n"
    "                    sonst das des Builds (" ZETI_BUILD_FONT_DIR ")\n";

bool parse_size(const char* s, int& w, int& h, int max) {
  char* end = nullptr;
  const long a = std::strtol(s, &end, 10);
  if (end == s || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  const long b = std::strtol(rest, &end, 10);
  if (end == rest || *end || a < 1 || b < 1 || a > max || b > max) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

int fail(const char* text, const std::string& detail = {}) {
  std::fprintf(stderr, "zeti-tool cept2png: %s%s\n", text, detail.c_str());
  return 2;
}

}  // namespace

int run_cept2png(int argc, char** argv) {
  if (wants_help(argc, argv, kUsage)) return 0;
  std::string input, output, font_dir;
  int width = 504, height = 264, forced = -1, phase = 0;
  bool reveal = false, no_attributes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "-o" && has_value) {
      output = argv[++i];
    } else if (a == "--size" && has_value) {
      if (!parse_size(argv[++i], width, height, 8192))
        return fail("ungültige Fenstergröße: ", argv[i]);
    } else if (a == "--font" && has_value) {
      int w = 0, h = 0;
      if (!parse_size(argv[++i], w, h, 64)) return fail("ungültige Zellgröße: ", argv[i]);
      for (int k = 0; k < zeti::kAllFontCount; ++k)
        if (zeti::font_entry(k).width == w && zeti::font_entry(k).height == h) forced = k;
      if (forced < 0) return fail("keine Schrift mit der Zellgröße ", argv[i]);
    } else if (a == "--phase" && has_value) {
      const char* s = argv[++i];
      if (std::strlen(s) != 1 || s[0] < '0' || s[0] > '5')
        return fail("die Blinkphase ist 0 bis 5, nicht ", s);
      phase = s[0] - '0';
    } else if (a == "--fonts" && has_value) {
      font_dir = argv[++i];
    } else if (a == "--reveal") {
      reveal = true;
    } else if (a == "--no-attributes") {
      no_attributes = true;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "zeti-tool cept2png: unbekannte Option \"%s\"\n\n%s", a.c_str(), kUsage);
      return 2;
    } else if (input.empty()) {
      input = a;
    } else {
      return fail("nur eine Eingabedatei angeben");
    }
  }
  if (input.empty() || output.empty()) {
    std::fprintf(stderr, "zeti-tool cept2png: Eingabedatei und -o BILD.png angeben\n\n%s", kUsage);
    return 2;
  }
  if (font_dir.empty()) font_dir = default_font_dir();

  auto bytes = read_input(input);
  if (!bytes) return 1;
  warn_if_recording(input, *bytes);
  auto view = zeti::page_view_new();
  view->decoder.options.concealed = reveal ? 1 : 0;
  view->decoder.options.attributes = no_attributes ? 1 : 0;
  view->renderer.phase = phase;
  if (!zeti::page_view_start(*view, font_dir, width, height, forced)) {
    std::fprintf(stderr, "zeti-tool cept2png: %s\n", view->renderer.fonts.message.c_str());
    return 1;
  }
  zeti::decode_bytes(view->decoder, bytes->data(), bytes->size());
  view->renderer.flush();
  zeti::RgbImage image;
  zeti::compose_page_image(view->decoder, view->renderer.geometry, image);
  std::string error;
  if (!zeti::png_write(output, image, &error)) {
    std::fprintf(stderr, "zeti-tool cept2png: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zeti_tool
