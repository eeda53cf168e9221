#include "app/keep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "platform/file_io.h"
#include "platform/output_file.h"
#include "ui/cp1252.h"
#include "ui/key_mapping.h"

namespace zeti {

namespace {

constexpr int kSaveCept = 20049, kLoadCept = 20027;
constexpr int kRecord = 20051;
constexpr int kTextDos = 20053, kTextWindows = 20048;
constexpr int kSendDos = 20032, kSendWindows = 20025;  // the input menu's (send_texts.h)
// Clearings tried from the newest back when a page is saved.
constexpr int kClearingsTried = 64;
// Larger files are no page.
constexpr off_t kLargestFile = off_t{64} << 20;

std::string folder(const Zeti& z) {
  return z.keep.folder.empty() ? z.options.home : z.keep.folder;
}

// The platform's texts (UTF-8) in the window's character set.
std::string window_text(const std::string& utf8) {
  std::string out;
  return cp1252_from_utf8(utf8, out) ? out : utf8;
}

void tell(Zeti& z, const std::string& text) {
  if (z.window) z.window->status_text(StatusField::Message, window_text(text));
}

void refuse(Zeti& z, const std::string& text, const char* caption) {
  if (z.dialogs)
    z.dialogs->message_box(window_text(text), caption,
                           {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
  else
    tell(z, text);
}

bool read_whole(const std::string& path, off_t limit, std::string& out, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
    error = fd < 0 ? std::strerror(errno)
                   : (S_ISREG(st.st_mode) ? "zu gro\xc3\x9f" : "keine gew\xc3\xb6hnliche Datei");
    if (fd >= 0) ::close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return true;
}

// The page as a new text file.
void save_text(Zeti& z, bool dos) {
  const std::string text = dos ? page_text_cp437(*z.decoder) : page_text_utf8(*z.decoder);
  std::string path, error;
  if (!output_file_write_unique(folder(z), "TXT", text, &path, &error)) {
    refuse(z, error, "Text speichern");
    return;
  }
  tell(z, "Text gespeichert: " + path);
}

void recording_stop(Zeti& z, const std::string& message) {
  Keep& k = z.keep;
  if (k.recording_fd < 0) return;
  const bool closed = ::close(k.recording_fd) == 0;
  k.recording_fd = -1;
  if (z.window) z.window->menu_check(kRecord, false);
  tell(z, closed ? message : "Sitzungsprotokoll unvollst\xc3\xa4ndig: " + k.recording_path);
}

void recording_toggle(Zeti& z) {
  Keep& k = z.keep;
  if (k.recording_fd >= 0) {
    recording_stop(z, "Sitzungsprotokoll beendet: " + k.recording_path);
    return;
  }
  std::string error;
  k.recording_fd = output_file_create_unique(folder(z), "LOG", &k.recording_path, &error);
  if (k.recording_fd < 0) {
    refuse(z, error, "Sitzungsprotokoll");
    return;
  }
  if (z.window) z.window->menu_check(kRecord, true);
  tell(z, "Sitzungsprotokoll l\xc3\xa4uft: " + k.recording_path);
}

void save_cept(Zeti& z) {
  const char* caption = "CEPT Seite speichern";
  const std::string bytes = keep_page_cept(z.keep, *z.decoder);
  if (bytes.empty()) {
    refuse(z,
           "Die Seite ist nicht aus dem Empfangenen entstanden und kann nicht als CEPT-Datei "
           "gespeichert werden.",
           caption);
    return;
  }
  std::string path, error;
  if (!output_file_write_unique(folder(z), "CPT", bytes, &path, &error)) {
    refuse(z, error, caption);
    return;
  }
  z.keep.cept = path;
  tell(z, "CEPT Seite gespeichert: " + path);
}

// The newest page of the folder: the one saved last in this run, else the highest
// number.
std::string newest_cept(const Zeti& z) {
  if (!z.keep.cept.empty()) return z.keep.cept;
  for (int n = 9999; n >= 1; --n) {
    char name[16];
    std::snprintf(name, sizeof name, "/ZETI%04d.CPT", n);
    if (file_exists(folder(z) + name)) return folder(z) + name;
  }
  return {};
}

void load_cept(Zeti& z) {
  const char* caption = "CEPT Datei laden";
  if (z.shell.online) {
    refuse(z, "Eine CEPT-Datei wird nur offline geladen.", caption);
    return;
  }
  const std::string path = newest_cept(z);
  if (path.empty()) {
    refuse(z, "Im Verzeichnis " + folder(z) + " ist keine CEPT-Datei ZETInnnn.CPT.", caption);
    return;
  }
  std::string bytes, error;
  if (!read_whole(path, kLargestFile, bytes, error)) {
    refuse(z, "Die Datei " + path + " kann nicht gelesen werden (" + error + ").", caption);
    return;
  }
  decoder_reset(*z.decoder);
  keep_page_reset(z.keep);
  keep_page_bytes(z.keep, bytes);
  decode_bytes(*z.decoder, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  tell(z, "CEPT Datei geladen: " + path);
}

// What decides the page's picture: format, backgrounds, colours, cells and the DRCS.
bool same_page(const Decoder& a, const Decoder& b) {
  const Page& p = a.page;
  const Page& q = b.page;
  if (!(p.format == q.format) || p.screen_background.index != q.screen_background.index ||
      !(p.screen_background.rgb == q.screen_background.rgb) || p.colours != q.colours ||
      p.drcs_colours != q.drcs_colours ||
      std::memcmp(a.drcs_memory.data(), b.drcs_memory.data(), sizeof a.drcs_memory) != 0)
    return false;
  for (int y = 0; y <= p.format.last_row; ++y) {
    if (p.row_background_of(y).index != q.row_background_of(y).index ||
        !(p.row_background_of(y).rgb == q.row_background_of(y).rgb))
      return false;
    for (int x = 0; x <= p.format.last_column; ++x) {
      // What the renderer writes into a cell is not part of what was received.
      PageCell c = p.cell(x, y), e = q.cell(x, y);
      for (PageCell* cell : {&c, &e}) {
        cell->flags &= static_cast<uint8_t>(~kFlagDrcs4);
        cell->colour_mask = 0;
        cell->flash_phases = 0;
      }
      if (!cells_equal(c, e)) return false;
    }
  }
  return true;
}

}  // namespace

std::string keep_page_cept(const Keep& k, const Decoder& d) {
  const std::string& all = k.page_bytes;
  size_t at = all.size();
  for (int tried = 0; tried <= kClearingsTried; ++tried) {
    const size_t clearing = at == 0 ? std::string::npos : all.rfind('\x0c', at - 1);
    at = clearing == std::string::npos ? 0 : clearing;
    auto fresh = std::make_unique<Decoder>();
    decoder_init(*fresh, nullptr);
    fresh->options = d.options;
    decode_bytes(*fresh, reinterpret_cast<const uint8_t*>(all.data()) + at, all.size() - at);
    if (same_page(*fresh, d)) return all.substr(at);
    if (at == 0) break;
  }
  return {};
}

void keep_page_bytes(Keep& k, std::string_view bytes) {
  k.page_bytes.append(bytes);
  if (k.page_bytes.size() <= kKeptPageBytes) return;
  // The older half goes, up to a clearing where there is one.
  const size_t half = k.page_bytes.size() - kKeptPageBytes / 2;
  const size_t clearing = k.page_bytes.find('\x0c', half);
  k.page_bytes.erase(0, clearing == std::string::npos ? half : clearing);
}

void keep_page_reset(Keep& k) {
  k.page_bytes.clear();
}

void keep_fed(void* zeti, const uint8_t* bytes, size_t count) {
  Zeti& z = *static_cast<Zeti*>(zeti);
  const std::string_view view(reinterpret_cast<const char*>(bytes), count);
  keep_page_bytes(z.keep, view);
  if (z.keep.recording_fd >= 0 && !fd_write_all(z.keep.recording_fd, view))
    recording_stop(z, "Sitzungsprotokoll abgebrochen (" + std::string(std::strerror(errno)) +
                          "): " + z.keep.recording_path);
}

bool keep_command(Zeti& z, int command) {
  switch (command) {
    case kTextDos: save_text(z, true); break;
    case kTextWindows: save_text(z, false); break;
    case kRecord: recording_toggle(z); break;
    case kSaveCept: save_cept(z); break;
    case kLoadCept: load_cept(z); break;
    default: return false;
  }
  return true;
}

int keep_key_command(const Zeti& z, int virtual_key, uint32_t key_data) {
  struct Accelerator {
    int key, state, command;  // state: the key table's index, 0 none, 1 Shift, 8 Alt
  };
  static constexpr Accelerator kKeys[] = {
      {114, 0, kSaveCept}, {114, 1, kLoadCept},    {115, 0, kRecord},      {116, 0, kTextDos},
      {116, 1, kSendDos},  {116, 8, kTextWindows}, {116, 9, kSendWindows},
  };
  const KeyTable* table = key_table_for_mode(z.keys, static_cast<int>(z.decoder->terminal_mode));
  if (!table || (key_data & kKeyDataReleased) || (z.keys.key_modifiers & kModSuspended)) return 0;
  const KeyRecord& record = key_record(*table, virtual_key);
  const int state = key_state_index(z.keys.key_modifiers, record);
  if (!(record.actions[static_cast<size_t>(state)] == KeyAction{})) return 0;  // assigned
  for (const Accelerator& a : kKeys)
    if (a.key == virtual_key && a.state == state) return a.command;
  return 0;
}

void keep_stop(Zeti& z) {
  recording_stop(z, "Sitzungsprotokoll beendet: " + z.keep.recording_path);
}

}  // namespace zeti
