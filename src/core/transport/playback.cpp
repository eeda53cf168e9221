#include "transport/playback.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace zeti {

int32_t play_recording(Transport& t, const std::string& path, PageEndFn page_end, void* context) {
  Decoder* d = t.decoder;
  if (!d || path.size() >= sizeof t.settings.logfile.filename) return -1;
  const int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (probe < 0) return -1;
  ::close(probe);
  std::memcpy(t.settings.logfile.filename, path.c_str(), path.size() + 1);
  t.settings.logfile.skip_dct = 0;
  t.settings.line.driver = kDriverLogFile;
  if (!line_open(t)) return -1;
  int32_t pages = 0;
  // Each run moves at most one read of the recording, so the bound only stops a
  // driver that never ends.
  for (uint64_t run = 0; run < (1ull << 26); ++run) {
    pump_line(t);
    if (d->requested_mode != d->terminal_mode) d->terminal_mode = d->requested_mode;
    if (d->sub_count != 0) {
      ++pages;
      if (page_end) page_end(context, *d, static_cast<uint32_t>(pages));
      send_byte(t, 0x1C);  // TER: go on with the next page
      continue;
    }
    if (t.logfile.fd < 0 && !line_online(t) && t.received.empty() && t.presentation.empty()) break;
  }
  line_close(t);
  return pages;
}

}  // namespace zeti
