// play: a recording played through the log-file driver, layer 2 and the decoder; the
// page shown at the end as text, optionally every page end as a text file and every
// file the recording transfers written into a directory.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "commands.h"
#include "decoder/decoder.h"
#include "decoder/page_ops.h"
#include "display/page_image.h"
#include "display/page_view.h"
#include "display/png_file.h"
#include "platform/output_file.h"
#include "play_downloads.h"
#include "tool_io.h"
#include "transport/playback.h"

namespace zeti_tool {

namespace {

constexpr const char* kUsage =
    "Aufruf: zeti-tool play AUFZEICHNUNG [-o AUSGABE.png] [--pages VERZEICHNIS]\n"
    "                       [--downloads VERZEICHNIS] [--fonts VERZ]\n"
    "\n"
    "Spielt eine Aufzeichnung (wie ZETI0001.LOG, wahlweise mit dem Kopf \"LY2\" oder\n"
    "\"BIH\") so ab, wie der Logfile-Treiber es tut; jedes Seitenende (DCT) wird wie mit\n"
    "TER beantwortet. Am Ende wird die gezeigte Seite als Text ausgegeben (UTF-8).\n"
    "  -o DATEI.png       die Seite am Ende als Bild (504 x 264, die Größe 1:1)\n"
    "  --pages VERZ       je Seitenende VERZ/NNN.txt und VERZ/NNN.png\n"
    "  --downloads VERZ   jede übertragene Datei (Telesoftware, FIF) nach VERZ; eine\n"
    "                     unvollständige bleibt NAME.part, die Liste auf stderr\n"
    "  --fonts VERZ       die Seitenschriften (sonst die installierten oder die des Builds)\n";

// The state handed to write_page through its void pointer. An empty dir switches page files off,
// view is borrowed from run_play, and failed stays set once a write has gone wrong.
struct PageFiles {
  std::string dir;
  zeti::PageView* view = nullptr;
  bool failed = false;
};

// Shared by the page files and by -o. The renderer is flushed before its geometry goes into the
// image, and a failure is reported here, so callers only have to note it.
bool write_png(zeti::PageView& view, const std::string& path) {
  view.renderer.flush();
  zeti::RgbImage image;
  zeti::compose_page_image(view.decoder, view.renderer.geometry, image);
  std::string error;
  if (zeti::png_write(path, image, &error)) return true;
  std::fprintf(stderr, "zeti-tool play: %s\n", error.c_str());
  return false;
}

// Called by play_recording at a page end. After the first failed write it does nothing more, so a
// full disk gives one message instead of one per page, while the playback itself runs on to the
// end.
void write_page(void* context, const zeti::Decoder& d, uint32_t number) {
  auto& files = *static_cast<PageFiles*>(context);
  if (files.dir.empty() || files.failed) return;
  char name[32];
  // Three digits are a minimum: page 7 becomes /007.txt and page 1000 becomes /1000.txt. Even the
  // largest 32-bit number, with ten digits, fits the 32 bytes.
  std::snprintf(name, sizeof name, "/%03u.txt", number);
  const std::string path = files.dir + name;
  std::string error;
  if (!zeti::output_file_write(path, zeti::page_text_utf8(d), &error)) {
    std::fprintf(stderr, "zeti-tool play: %s\n", error.c_str());
    files.failed = true;
    return;
  }
  std::snprintf(name, sizeof name, "/%03u.png", number);
  if (!write_png(*files.view, files.dir + name)) files.failed = true;
}

}  // namespace

int run_play(int argc, char** argv) {
  if (wants_help(argc, argv, kUsage)) return 0;
  std::string input, png, font_dir, downloads_dir;
  PageFiles files;
  for (int i = 1; i < argc; ++i) {
    // An option that comes last without its value fails its own test and is reported as unknown
    // further down. A lone "-" passes as the name of the recording.
    if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
      png = argv[++i];
    } else if (!std::strcmp(argv[i], "--pages") && i + 1 < argc) {
      files.dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--downloads") && i + 1 < argc) {
      downloads_dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc) {
      font_dir = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1]) {
      std::fprintf(stderr, "zeti-tool play: unbekannte Option \"%s\"\n\n%s", argv[i], kUsage);
      return 2;
    } else if (input.empty()) {
      input = argv[i];
    } else {
      std::fprintf(stderr, "zeti-tool play: genau eine Aufzeichnung erwartet\n\n%s", kUsage);
      return 2;
    }
  }
  if (input.empty()) {
    std::fprintf(stderr, "zeti-tool play: keine Aufzeichnung angegeben\n\n%s", kUsage);
    return 2;
  }
  auto view = zeti::page_view_new();
  // Only PNG output needs the page fonts, and --pages writes PNGs as well as text.
  const bool images = !png.empty() || !files.dir.empty();
  // The start is tried in any case, but its failure ends the command only if images are wanted;
  // plain text output goes on without them.
  if (!zeti::page_view_start(*view, font_dir.empty() ? default_font_dir() : font_dir,
                             zeti::kOneToOneWidth, zeti::kOneToOneHeight) &&
      images) {
    std::fprintf(stderr, "zeti-tool play: %s\n", view->renderer.fonts.message.c_str());
    return 1;
  }
  files.view = view.get();
  // Declared after view, so it is destroyed before the decoder it is attached to.
  std::unique_ptr<PlayDownloads> downloads;
  if (!downloads_dir.empty()) {
    downloads = play_downloads_attach(view->decoder, downloads_dir);
    if (!downloads) return 1;
  }
  auto t = std::make_unique<zeti::Transport>();
  // The transport feeds the same decoder that the view draws from and the downloads listen to, so
  // both have to be set up before the recording is played.
  zeti::transport_init(*t, &view->decoder);
  const int32_t pages = zeti::play_recording(*t, input, write_page, &files);
  if (pages < 0) {
    std::fprintf(stderr, "zeti-tool play: %s: Aufzeichnung nicht lesbar\n", input.c_str());
    return 1;
  }
  // Closed before the page is printed, but the result is only kept: an incomplete download does
  // not suppress the text or the picture.
  const bool downloads_whole = !downloads || play_downloads_finish(*downloads);
  if (!write_stdout(zeti::page_text_utf8(view->decoder), "play")) return 1;
  if (!png.empty() && !write_png(*view, png)) return 1;
  // Faults that did not stop the run are turned into the exit code here, after all output has been
  // tried.
  return files.failed || !downloads_whole ? 1 : 0;
}

}  // namespace zeti_tool
