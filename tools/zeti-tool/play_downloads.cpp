/*
 * Hooks two download receivers to one decoder and, once playback is over, turns their logs and
 * file lists into messages and a single verdict. Attaching comes before the recording is played
 * and finishing after it, since the lists are read only then. Both receivers share one target
 * directory.
 */
#include "play_downloads.h"

#include <cstdio>

#include "platform/file_io.h"
#include "ui/cp1252.h"

namespace zeti_tool {

namespace {

// The logs and lists are cp1252 like everything in the program; the terminal gets UTF-8.
void report(const char* kind, const std::vector<std::string>& log,
            const std::vector<std::string>& files, bool& whole) {
  for (const std::string& line : log)
    if (line.starts_with("Fehler"))
      std::fprintf(stderr, "zeti-tool play: %s: %s\n", kind, zeti::cp1252_to_utf8(line).c_str());
  for (const std::string& file : files) {
    std::fprintf(stderr, "zeti-tool play: %s: %s\n", kind, zeti::cp1252_to_utf8(file).c_str());
    // A "+ " in front marks a complete file. The flag is only ever cleared, so one incomplete file
    // in either report call decides the result.
    if (!file.starts_with("+ ")) whole = false;
  }
}

}  // namespace

std::unique_ptr<PlayDownloads> play_downloads_attach(zeti::Decoder& d, const std::string& dir) {
  if (!zeti::make_directories(dir)) {
    std::fprintf(stderr, "zeti-tool play: Verzeichnis \"%s\" kann nicht angelegt werden\n",
                 dir.c_str());
    return nullptr;
  }
  auto p = std::make_unique<PlayDownloads>();
  p->fif.directory = p->tsw.directory = dir;
  p->fif.automatic = true;
  zeti::fif_attach(p->fif, d);
  zeti::tsw_attach(p->tsw, d);
  return p;
}

bool play_downloads_finish(PlayDownloads& p) {
  zeti::fif_close(p.fif);
  if (p.tsw.active) zeti::tsw_close(p.tsw);
  bool whole = true;
  report("Telesoftware", p.tsw.log, p.tsw.files, whole);
  report("FIF", p.fif.log, p.fif.files, whole);
  return whole;
}

}  // namespace zeti_tool
