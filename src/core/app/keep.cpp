#include "app/keep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/zeti.h"
#include "config/program_path.h"
#include "decoder/page_ops.h"
#include "picture/picture_view.h"
#include "platform/file_io.h"
#include "platform/output_file.h"
#include "session/macro_files.h"
#include "ui/cp1252.h"
#include "ui/key_mapping.h"

namespace zeti {

void shell_play_recording(Zeti& z, const std::string& path);
std::string folder_path(const Zeti& z, std::string_view setting);

namespace {

constexpr int kSaveCept = 20049, kLoadCept = 20027;
constexpr int kRecord = 20051, kViewRecording = 20030;
constexpr int kTextDos = 20053, kTextWindows = 20048;
constexpr int kSendDos = 20032, kSendWindows = 20025;  // the input menu's (send_texts.h)
constexpr int kChooseMacro = 20081, kPlayMacro = 20082, kRecordMacro = 20083;
constexpr int kCopy = 20091;
// Clearings tried from the newest back when a page is saved.
constexpr int kClearingsTried = 64;
// Larger files are no page.
constexpr size_t kLargestFile = size_t{64} << 20;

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

bool read_whole(const std::string& path, size_t limit, std::string& out, std::string& error) {
  int err = 0;
  switch (file_read_bounded(path, limit, out, err)) {
    case ReadStatus::Ok: return true;
    case ReadStatus::Failed: error = std::strerror(err); break;
    case ReadStatus::TooLarge: error = "zu gro\xc3\x9f"; break;
    case ReadStatus::NotRegular: error = "keine gew\xc3\xb6hnliche Datei"; break;
  }
  return false;
}

// The first name ZETInnnn.EXT that is free in the folder; the last one when all are
// taken (the dialog then asks before replacing it).
std::string free_name(const std::string& dir, const char* extension) {
  char name[24];
  for (int n = 1; n <= 9999; ++n) {
    std::snprintf(name, sizeof name, "ZETI%04d.%s", n, extension);
    if (!file_exists(dir + "/" + name)) break;
  }
  return name;
}

std::string joined(const FileChoice& c) {
  if (c.directory.empty()) return c.name;
  return c.directory.back() == '/' ? c.directory + c.name : c.directory + "/" + c.name;
}

struct FileKind {
  const char* title;
  const char* filter_name;  // cp1252
  const char* extension;    // upper case, as the names the program gives
};

std::vector<std::pair<std::string, std::string>> filters(const FileKind& kind) {
  const std::string ext = kind.extension;
  std::string lower = ext;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return {{kind.filter_name, "*." + ext + ";*." + lower}, {"Alle Dateien", "*"}};
}

// The file to write: the save dialog in `dir` offering the first free name. A file
// that exists is taken only when the user says so. Empty when the user cancelled.
// Without a dialog host the free name is taken.
std::string ask_save_path(Zeti& z, const std::string& dir, const FileKind& kind) {
  make_directories(dir);
  if (!z.dialogs) return dir + "/" + free_name(dir, kind.extension);
  FileRequest request;
  request.save = true;
  request.title = kind.title;
  request.filters = filters(kind);
  request.directory = dir;
  request.name = free_name(dir, kind.extension);
  request.default_suffix = kind.extension;
  request.caller_asks_overwrite = true;
  for (;;) {
    FileChoice choice;
    if (!z.dialogs->choose_file(request, choice) || choice.name.empty()) return {};
    const std::string path = joined(choice);
    if (!file_exists(path)) return path;
    const int answer = z.dialogs->message_box(
        window_text("Die Datei " + path + " gibt es schon.\n\nSoll sie ersetzt werden?"),
        kind.title, {MessageBoxButtons::YesNoCancel, MessageBoxIcon::Warning, 1});
    if (answer == kIdYes) return path;
    if (answer != kIdNo) return {};
    request.directory = choice.directory;  // No: the dialog again, for another name
    request.name = choice.name;
  }
}

// The file to read: the open dialog in `dir` offering `offered`. Empty when cancelled.
std::string ask_open_path(Zeti& z, const std::string& dir, const std::string& offered,
                          const FileKind& kind) {
  if (!z.dialogs) return offered;
  FileRequest request;
  request.title = kind.title;
  request.filters = filters(kind);
  request.directory = dir;
  if (!offered.empty()) {
    const size_t slash = offered.rfind('/');
    request.directory = slash == std::string::npos ? dir : offered.substr(0, slash);
    request.name = offered.substr(slash == std::string::npos ? 0 : slash + 1);
  }
  FileChoice choice;
  if (!z.dialogs->choose_file(request, choice) || choice.name.empty()) return {};
  return joined(choice);
}

constexpr FileKind kTextFile{"Text speichern", "Textdateien", "TXT"};
constexpr FileKind kCeptSave{"CEPT Seite speichern", "CEPT Seiten", "CPT"};
constexpr FileKind kCeptLoad{"CEPT Datei laden", "CEPT Seiten", "CPT"};
constexpr FileKind kRecording{"Sitzungsprotokoll", "Sitzungsprotokolle", "LOG"};
constexpr FileKind kRecordingView{"Protokoll ansehen", "Sitzungsprotokolle", "LOG"};
constexpr FileKind kMacroFile{"Makro", "Makros", "MAK"};

// The page as a text file the user names.
void save_text(Zeti& z, bool dos) {
  const std::string text = dos ? page_text_cp437(*z.decoder) : page_text_utf8(*z.decoder);
  const char* caption = "Text speichern";
  std::string error;
  const std::string path = ask_save_path(z, keep_pages_folder(z), kTextFile);
  if (path.empty()) return;
  if (!output_file_write(path, text, &error)) {
    refuse(z, error, caption);
    return;
  }
  tell(z, "Text gespeichert: " + path);
}

// A running recording shows in the MODE field and, since the status line shows no
// MODE field unless the user asks for it, in the window's caption.
void show_recording(Zeti& z) {
  if (!z.window) return;
  z.window->status_text(StatusField::Mode, keep_mode_text(z));
  std::string caption = kMainCaption;
  if (z.keep.recording_fd >= 0) {
    const size_t slash = z.keep.recording_path.rfind('/');
    caption += " - Sitzungsprotokoll " + z.keep.recording_path.substr(slash + 1);
  }
  z.window->set_caption(window_text(caption));
}

void recording_stop(Zeti& z, const std::string& message) {
  Keep& k = z.keep;
  if (k.recording_fd < 0) return;
  const bool closed = ::close(k.recording_fd) == 0;
  k.recording_fd = -1;
  if (z.window) z.window->menu_check(kRecord, false);
  show_recording(z);
  tell(z, closed ? message : "Sitzungsprotokoll unvollst\xc3\xa4ndig: " + k.recording_path);
}

// A recording the user named: a new file, or one the user agreed to replace, emptied.
int recording_open(const std::string& path, std::string& error) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), flags | O_EXCL, 0644);
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags | O_TRUNC, 0644);
  if (fd < 0) error = "Datei nicht geschrieben: " + path + " (" + std::strerror(errno) + ")";
  return fd;
}

void recording_toggle(Zeti& z) {
  Keep& k = z.keep;
  if (k.recording_fd >= 0) {
    // One recording at a time: the user decides what becomes of the running one.
    int answer = kIdNo;
    if (z.dialogs)
      answer = z.dialogs->message_box(
          window_text("Ein Sitzungsprotokoll l\xc3\xa4uft bereits:\n" + k.recording_path +
                      "\n\nJa: beenden und ein neues beginnen\nNein: beenden\nAbbrechen: "
                      "weiter aufzeichnen"),
          "Sitzungsprotokoll", {MessageBoxButtons::YesNoCancel, MessageBoxIcon::Question, 1});
    if (answer != kIdYes && answer != kIdNo) return;
    recording_stop(z, "Sitzungsprotokoll beendet: " + k.recording_path);
    if (answer == kIdNo) return;
  }
  const std::string path = ask_save_path(z, keep_logs_folder(z), kRecording);
  if (path.empty()) return;
  std::string error;
  k.recording_fd = recording_open(path, error);
  if (k.recording_fd < 0) {
    refuse(z, error, "Sitzungsprotokoll");
    return;
  }
  k.recording_path = path;
  if (z.window) z.window->menu_check(kRecord, true);
  show_recording(z);
  tell(z, "Sitzungsprotokoll l\xc3\xa4uft: " + k.recording_path);
}

// Shift+F4: a recording played in the page window as the command line's --play does,
// stopping at every page end until TER (#).
void view_recording(Zeti& z) {
  const char* caption = "Protokoll ansehen";
  if (z.shell.online && !z.shell.playing) {
    refuse(z, "Ein Sitzungsprotokoll wird nur offline angesehen.", caption);
    return;
  }
  std::string offered = z.keep.viewed.empty() ? z.keep.recording_path : z.keep.viewed;
  const std::string path = ask_open_path(z, keep_logs_folder(z), offered, kRecordingView);
  if (path.empty()) return;
  if (z.keep.recording_fd >= 0 && path == z.keep.recording_path) {
    refuse(z, "Das Sitzungsprotokoll " + path + " wird gerade aufgezeichnet.", caption);
    return;
  }
  if (path.size() >= sizeof z.transport.settings.logfile.filename) {
    refuse(z, "Der Name " + path + " ist zu lang.", caption);
    return;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    refuse(z, "Die Datei " + path + " kann nicht gelesen werden (" + std::strerror(errno) + ").",
           caption);
    return;
  }
  ::close(fd);
  z.keep.viewed = path;
  shell_play_recording(z, path);
  tell(z, "Protokoll ansehen: " + path + " (weiter mit #)");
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
  const std::string path = ask_save_path(z, keep_pages_folder(z), kCeptSave);
  if (path.empty()) return;
  std::string error;
  if (!output_file_write(path, bytes, &error)) {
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
  const std::string dir = keep_pages_folder(z);
  for (int n = 9999; n >= 1; --n) {
    char name[16];
    std::snprintf(name, sizeof name, "/ZETI%04d.CPT", n);
    if (file_exists(dir + name)) return dir + name;
  }
  return {};
}

void load_cept(Zeti& z) {
  const char* caption = "CEPT Datei laden";
  if (z.shell.online) {
    refuse(z, "Eine CEPT-Datei wird nur offline geladen.", caption);
    return;
  }
  const std::string path = ask_open_path(z, keep_pages_folder(z), newest_cept(z), kCeptLoad);
  if (path.empty()) {
    if (!z.dialogs)
      refuse(z, "Im Verzeichnis " + keep_pages_folder(z) + " ist keine CEPT-Datei ZETInnnn.CPT.",
             caption);
    return;
  }
  std::string bytes, error;
  if (!read_whole(path, kLargestFile, bytes, error)) {
    refuse(z, "Die Datei " + path + " kann nicht gelesen werden (" + error + ").", caption);
    return;
  }
  decoder_reset(*z.decoder);
  keep_page_reset(z.keep);
  keep_select_clear(z);
  keep_page_bytes(z.keep, bytes);
  decode_bytes(*z.decoder, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  tell(z, "CEPT Datei geladen: " + path);
}

// 20081: the macro file the next "wiedergeben" runs.
bool choose_macro(Zeti& z) {
  const std::string path =
      ask_open_path(z, folder_path(z, z.session.makro.path), z.keep.macro, kMacroFile);
  if (path.empty()) return false;
  z.keep.macro = path;
  tell(z, "Makro: " + path);
  return true;
}

// 20082: the chosen macro runs (a running one goes on after it).
void play_macro(Zeti& z) {
  if (z.keep.macro.empty() && !choose_macro(z)) return;
  // The macro's own name through program_path: a full path with its slashes as the
  // backslashes that program_path takes back.
  std::string name = z.keep.macro;
  if (name.find('\\') != std::string::npos) {
    refuse(z, "Der Name " + name + " enth\xc3\xa4lt einen umgekehrten Schr\xc3\xa4gstrich.",
           "Makro");
    return;
  }
  for (char& c : name)
    if (c == '/') c = '\\';
  if (!macro_start(z.session, name)) {
    refuse(z, "Es laufen zu viele Makros ineinander.", "Makro");
    return;
  }
  tell(z, "Makro l\xc3\xa4uft: " + z.keep.macro);
}

// 20083: the first starts the recording of the user's keys, the second writes them
// as a macro file. A cancelled file dialog keeps the recording going.
void record_macro(Zeti& z) {
  MacroRecording& r = z.keep.macro_recording;
  if (!r.on) {
    r = MacroRecording{};
    r.on = true;
    if (z.window) z.window->menu_check(kRecordMacro, true);
    tell(z, "Makroaufzeichnung l\xc3\xa4uft");
    return;
  }
  const std::string text = keep_macro_text(r);
  const std::string path = ask_save_path(z, folder_path(z, z.session.makro.path), kMacroFile);
  if (path.empty()) {
    tell(z, "Makroaufzeichnung l\xc3\xa4uft weiter");
    return;
  }
  std::string error;
  if (!output_file_write(path, text, &error)) {
    refuse(z, error + "\n\nDie Aufzeichnung l\xc3\xa4uft weiter.", "Makro aufzeichnen");
    return;
  }
  ::chmod(path.c_str(), 0600);  // it holds what the user typed, the password as well
  r = MacroRecording{};
  if (z.window) z.window->menu_check(kRecordMacro, false);
  z.keep.macro = path;
  tell(z, "Makro gespeichert: " + path);
}

// Ctrl+Shift+C and the menu: the selection or the whole page as text and as picture.
void copy(Zeti& z) {
  if (!z.window) return;
  z.renderer.flush();
  const CellSelection* cells = z.keep.selection.columns > 0 ? &z.keep.selection : nullptr;
  Picture picture;
  RgbaImage image;
  const bool pictured = picture_from_page(picture, *z.decoder, z.renderer.geometry, cells);
  if (pictured) {
    PictureView view;
    view_resize(view, picture, picture.width, picture.height);
    view_compose(picture, view, image);
  }
  if (!z.window->clipboard_put(keep_copy_text(z), pictured ? &image : nullptr)) {
    refuse(z, "Die Zwischenablage nimmt nichts an.", "Kopieren");
    return;
  }
  tell(z, cells ? "Auswahl kopiert" : "Seite kopiert");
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

std::array<SettingDescriptor, 4> keep_paths_table(KeepPaths& s) {
  return {{
      {"PFADE", kSettingSection, 0, 0, 0, 0, nullptr, nullptr},
      {"SEITEN", 's', 127, 0, 0, 0, s.pages, nullptr},
      {"PROTOKOLLE", 's', 127, 0, 0, 0, s.logs, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

// A folder of the settings as the file dialogs take it: without a final slash.
std::string folder_path(const Zeti& z, std::string_view setting) {
  std::string path = program_path(z.options.home, setting);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path.empty() ? z.options.home : path;
}

std::string keep_pages_folder(const Zeti& z) {
  return folder_path(z, z.keep.paths.pages);
}

std::string keep_logs_folder(const Zeti& z) {
  return folder_path(z, z.keep.paths.logs);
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

std::string keep_mode_text(const Zeti& z) {
  return z.keep.recording_fd >= 0 ? "REC " + z.transport.mode_text : z.transport.mode_text;
}

bool keep_command(Zeti& z, int command) {
  switch (command) {
    case kTextDos: save_text(z, true); break;
    case kTextWindows: save_text(z, false); break;
    case kRecord: recording_toggle(z); break;
    case kViewRecording: view_recording(z); break;
    case kSaveCept: save_cept(z); break;
    case kLoadCept: load_cept(z); break;
    case kChooseMacro: choose_macro(z); break;
    case kPlayMacro: play_macro(z); break;
    case kRecordMacro: record_macro(z); break;
    case kCopy: copy(z); break;
    default: return false;
  }
  return true;
}

int keep_key_command(const Zeti& z, int virtual_key, uint32_t key_data) {
  struct Accelerator {
    int key, state, command;  // state: the key table's index, 0 none, 1 Shift, 8 Alt
  };
  static constexpr Accelerator kKeys[] = {
      {114, 0, kSaveCept}, {114, 1, kLoadCept}, {115, 0, kRecord},      {115, 1, kViewRecording},
      {116, 0, kTextDos},  {116, 1, kSendDos},  {116, 8, kTextWindows}, {116, 9, kSendWindows},
      {123, 0, 20078},  // F12: the provider resources, as the menu names it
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
