// cept2png: a CEPT stream through the decoder and the page renderer, written as the
// PNG image of the page window's client area.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "batch.h"
#include "commands.h"
#include "display/font_list.h"
#include "display/page_image.h"
#include "display/page_view.h"
#include "display/png_file.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

// Renders CEPT streams as PNG images of the page window. run_cept2png collects the command line in
// one PngOptions, fills in the font directory and calls convert, directly for a single input or
// through batch_run for several. convert builds a new view for its file, sets the options, starts
// the view, decodes, flushes the renderer, composes the image and writes it, in that order. Batch
// workers read the same PngOptions by reference, so it must not change once the batch runs. Wrong
// arguments end with code 2, a failed conversion of a single input with 1.
constexpr char kUsage[] =
    "Aufruf: zeti-tool cept2png DATEI -o BILD.png [--size BxH] [--font BxH] [--phase P]\n"
    "                          [--reveal] [--no-attributes] [--fonts VERZEICHNIS]\n"
    "       zeti-tool cept2png -o VERZEICHNIS [--jobs N] [...] DATEI...\n"
    "Dekodiert einen CEPT-Datenstrom (DATEI oder - für die Standardeingabe) und schreibt\n"
    "das Bild des Seitenfensters als PNG, so wie Zeti die Seite zeigt. Mit mehreren\n"
    "Dateien entsteht je Datei VERZEICHNIS/NAME.png. Eingaben über 64 MiB werden abgewiesen.\n"
    "  --jobs N          so viele Dateien zugleich (Vorgabe: eine je Prozessorkern)\n"
    "  --size BxH        Innenfläche des Fensters in Pixeln (Vorgabe 504x264, 1:1)\n"
    "  --font BxH        diese Zellgröße der Schriftliste statt der passenden\n"
    "  --phase P         Blinkphase 0 bis 5 (Vorgabe 0)\n"
    "  --reveal          verdeckten Text zeigen (CONCEALED=1)\n"
    "  --no-attributes   Attributdarstellung aus (ATTRIBUTES=1)\n"
    "  --fonts DIR       Verzeichnis der Schriftdateien CPTwwXhh.FNT; Vorgabe: das\n"
    "                    neben dem Programm (../share/zeti/FONTS), das installierte\n"
    "                    (" ZETI_INSTALLED_FONT_DIR
    "),\n"
    "                    sonst das des Builds (" ZETI_BUILD_FONT_DIR ")\n";

// Reads two decimal numbers with an x or X between them and nothing after: "504x264" stops first
// at the x, then at the terminator. w and h are written only on success, so a refused text leaves
// the caller's values alone.
bool parse_size(const char* s, int& w, int& h, int max) {
  char* end = nullptr;
  const long a = std::strtol(s, &end, 10);
  if (end == s || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  const long b = std::strtol(rest, &end, 10);
  // A number too big for long comes back from strtol as the largest long and is caught by the
  // comparison with max.
  if (end == rest || *end || a < 1 || b < 1 || a > max || b > max) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// Returns 2, the code for a wrong command line, so that option errors can be reported and returned
// in one statement.
int fail(const char* text, const std::string& detail = {}) {
  std::fprintf(stderr, "zeti-tool cept2png: %s%s\n", text, detail.c_str());
  return 2;
}

// The settings shared by all files of a run. forced is an index into the font list, with -1 when
// no --font was given; phase is 0 to 5.
struct PngOptions {
  std::string font_dir;
  int width = 504, height = 264, forced = -1, phase = 0;
  bool reveal = false, no_attributes = false;
};

// One stream through a fresh decoder and renderer, the page written as a PNG.
BatchResult convert(const PngOptions& o, const BatchFile& file) {
  std::string error;
  auto bytes = read_input(file.input, &error);
  if (!bytes) return {false, error};
  auto view = zeti::page_view_new();
  // The options are in place before the view starts and before the first byte is decoded.
  view->decoder.options.concealed = o.reveal ? 1 : 0;
  view->decoder.options.attributes = o.no_attributes ? 1 : 0;
  view->renderer.phase = o.phase;
  // The reason for a failed start is taken from the renderer's font list; the output file has not
  // been touched by then.
  if (!zeti::page_view_start(*view, o.font_dir, o.width, o.height, o.forced))
    return {false, view->renderer.fonts.message};
  zeti::decode_bytes(view->decoder, bytes->data(), bytes->size());
  // Has to stay between decoding and composing, so that the renderer is up to date with the last
  // decoded byte when the image is made.
  view->renderer.flush();
  zeti::RgbImage image;
  zeti::compose_page_image(view->decoder, view->renderer.geometry, image);
  if (!zeti::png_write(file.output, image, &error)) return {false, error};
  return {true, recording_warning(file.input, *bytes)};
}

}  // namespace

int run_cept2png(int argc, char** argv) {
  if (wants_help(argc, argv, kUsage)) return 0;
  BatchArgs args;
  PngOptions o;
  for (int i = 1; i < argc; ++i) {
    const ArgTaken taken = batch_take_arg("cept2png", argc, argv, i, args);
    if (taken == ArgTaken::kBad) return 2;
    if (taken == ArgTaken::kYes) continue;
    const std::string a = argv[i];
    // An option that needs a value but stands last on the line matches none of the branches
    // testing this flag and ends up as an unknown option.
    const bool has_value = i + 1 < argc;
    if (a == "--size" && has_value) {
      // The increment consumes the value, so argv[i] in the error message is the refused text and
      // not the option.
      if (!parse_size(argv[++i], o.width, o.height, 8192))
        return fail("ungültige Fenstergröße: ", argv[i]);
    } else if (a == "--font" && has_value) {
      int w = 0, h = 0;
      if (!parse_size(argv[++i], w, h, 64)) return fail("ungültige Zellgröße: ", argv[i]);
      // The search runs through the whole list; if two entries had the same cell size, the later
      // one would be taken.
      for (int k = 0; k < zeti::kAllFontCount; ++k)
        if (zeti::font_entry(k).width == w && zeti::font_entry(k).height == h) o.forced = k;
      if (o.forced < 0) return fail("keine Schrift mit der Zellgröße ", argv[i]);
    } else if (a == "--phase" && has_value) {
      const char* s = argv[++i];
      // The length test refuses an empty value and one like "12", so the subtraction below yields
      // 0 to 5.
      if (std::strlen(s) != 1 || s[0] < '0' || s[0] > '5')
        return fail("die Blinkphase ist 0 bis 5, nicht ", s);
      o.phase = s[0] - '0';
    } else if (a == "--fonts" && has_value) {
      o.font_dir = argv[++i];
    } else if (a == "--reveal") {
      o.reveal = true;
    } else if (a == "--no-attributes") {
      o.no_attributes = true;
    } else {
      std::fprintf(stderr, "zeti-tool cept2png: unbekannte Option \"%s\"\n\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // Even a single input needs -o here, unlike the text and JSON commands, which fall back to
  // standard output.
  if (args.inputs.empty() || args.output.empty()) {
    std::fprintf(stderr, "zeti-tool cept2png: Eingabedatei und -o BILD.png angeben\n\n%s", kUsage);
    return 2;
  }
  // Settled once before any conversion, so all files of a batch use the same fonts.
  if (o.font_dir.empty()) o.font_dir = default_font_dir();
  if (batch_wanted(args)) {
    std::vector<BatchFile> files;
    if (!batch_plan("cept2png", args.inputs, args.output, "png", files)) return 2;
    // The workers refer to o in this stack frame, which holds as long as batch_run returns only
    // after its last worker has finished.
    return batch_run("cept2png", files, args.jobs,
                     [&o] { return [&o](const BatchFile& file) { return convert(o, file); }; });
  }
  const BatchResult r = convert(o, {args.inputs[0], args.output});
  if (!r.message.empty()) std::fprintf(stderr, "zeti-tool cept2png: %s\n", r.message.c_str());
  return r.ok ? 0 : 1;
}

}  // namespace zeti_tool
