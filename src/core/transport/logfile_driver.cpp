#include "transport/logfile_driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "config/program_path.h"
#include "transport/transport.h"

namespace zeti {

Layer2Number recording_layer(const uint8_t* header, size_t n) {
  if (n >= 4 && !std::memcmp(header, "LY2", 4)) return kLayer2Ly2;
  if (n >= 4 && !std::memcmp(header, "BIH", 4)) return kLayer2Bih;
  return kLayer2Nul;
}

namespace {

constexpr uint16_t kTer = 0x1C;

void close_file(LogFileDriver& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
}

int open_read(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// A name with a directory is taken as it stands (".\" meaning the Zeti home); a
// bare name is looked for in the home first, then in the current directory.
int open_recording(const Transport& t, const char* name) {
  if (!*name) return -1;
  const bool bare = !std::strchr(name, '/') && !std::strchr(name, '\\');
  if (bare && !t.home.empty()) {
    int fd = open_read(t.home + "/" + name);
    if (fd >= 0) return fd;
  }
  return open_read(program_path(t.home, name));
}

size_t read_fully(int fd, uint8_t* to, size_t count) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = ::read(fd, to + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

uint8_t logfile_open(Transport& t, void* self) {
  auto& f = *static_cast<LogFileDriver*>(self);
  close_file(f);
  uint8_t layer = kLayer2Nul;
  f.fd = open_recording(t, t.settings.logfile.filename);
  if (f.fd >= 0) {
    uint8_t header[4];
    layer = recording_layer(header, read_fully(f.fd, header, 4));
    if (layer == kLayer2Nul) ::lseek(f.fd, 0, SEEK_SET);
  }
  t.log_replay = true;
  // No recorded sizes: the reader starts where a writer would write first.
  if (t.ring_present) message_ring_clear(t.ring);
  return layer;
}

bool logfile_close(Transport& t, void* self) {
  close_file(*static_cast<LogFileDriver*>(self));
  t.log_replay = false;
  return true;
}

bool logfile_hang_up(Transport&, void* self) {
  close_file(*static_cast<LogFileDriver*>(self));
  return true;
}

void logfile_poll(Transport& t, void* self) {
  auto& f = *static_cast<LogFileDriver*>(self);
  Decoder* d = t.decoder;
  const bool skip_dct = t.settings.logfile.skip_dct & 1;
  // Page ends are passed over also after the last read, so the bytes that followed
  // the last SUB of the same read still reach the decoder.
  if (skip_dct && d) d->sub_count = 0;
  if (f.fd < 0) {
    t.status = kStatusIdle | kStatusDsr;
    return;
  }
  t.status = kStatusIdle | kStatusDsr | kStatusDcd;
  if (skip_dct) {
    t.status |= kStatusDataReady;
  } else if (!d || d->sub_count == 0) {
    t.status |= kStatusDataReady;
  }
}

uint16_t logfile_read(Transport& t, void* self, LineBlock& block) {
  auto& f = *static_cast<LogFileDriver*>(self);
  size_t n = 0;
  if (f.fd >= 0) {
    const size_t room = static_cast<size_t>(block.limit - block.position);
    const size_t want = room < kLogFileReadSize ? room : kLogFileReadSize;
    n = read_fully(f.fd, block.data() + block.position, want);
    if (n < kLogFileReadSize) close_file(f);  // the end of the recording
  }
  block.position = static_cast<uint16_t>(block.position + n);
  t.status &= static_cast<uint16_t>(~kStatusDataReady);
  return static_cast<uint16_t>(n);
}

// Nothing goes anywhere; a TER answers a page end.
uint16_t logfile_write(Transport& t, void*, LineBlock& block) {
  const uint16_t count = block.remaining();
  Decoder* d = t.decoder;
  for (uint16_t i = block.position; i < block.limit; ++i)
    if (block.data()[i] == kTer && d && d->sub_count > 0) --d->sub_count;
  block.position = block.limit;
  return count;
}

}  // namespace

const LineDriverOps kLogFileDriver = {"LOGFILE",    logfile_open, logfile_close, logfile_hang_up,
                                      logfile_poll, logfile_read, logfile_write};

}  // namespace zeti
