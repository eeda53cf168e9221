// mkdemo: writes the demo recording, the pages of the Zeti-Dienst framed as LY2
// blocks behind the log-file header. Run at build time:  mkdemo -o ZETI0001.LOG
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ly2_recording.h"
#include "pages.h"

// Exit status 0 means the file was written or the help was shown, 2 a bad command line and 1 a
// file that could not be opened or written, so a build step can tell the cases apart.
int main(int argc, char** argv) {
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::puts("Aufruf: mkdemo -o DATEI\n\nSchreibt die Demo-Aufzeichnung (LY2-Blöcke mit CRC).");
      return 0;
    }
    // An -o without a value after it fails this test and is reported as an unknown argument. With
    // several -o the last one wins.
    if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "mkdemo: unbekanntes Argument \"%s\"\n", argv[i]);
      return 2;
    }
  }
  if (!out) {
    std::fprintf(stderr, "mkdemo: keine Ausgabedatei (-o DATEI)\n");
    return 2;
  }
  using namespace mkdemo;
  const std::vector<std::string> pages = {
      page_start(),   page_index(), page_news(),   page_weather(),   page_mosaics(),
      page_colours(), page_quiz(),  page_ticker(), page_timetable(), page_end(),
  };
  const std::string recording = ly2_recording(pages);
  // Binary mode matters: in text mode Windows would put a 0x0D before every 0x0A and so damage the
  // blocks and their CRCs.
  FILE* f = std::fopen(out, "wb");
  if (!f) {
    std::fprintf(stderr, "mkdemo: %s: Datei nicht schreibbar\n", out);
    return 1;
  }
  // The result is kept rather than acted on at once, so that the file is closed in either case.
  // fclose is checked too, because buffered data may fail only when it is flushed there.
  const bool written = std::fwrite(recording.data(), 1, recording.size(), f) == recording.size();
  if (std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "mkdemo: %s: Schreibfehler\n", out);
    std::remove(out);
    return 1;
  }
  return 0;
}
