/*
 * Copies the state of a running download into its window, one refresh call at a time. A refresh
 * first carries out a pending cancel, then returns if the transfer is inactive, then creates the
 * window if there is none, and last fills the items from the record. Presses travel the other way
 * through the dialog procedure, which holds references to the window state and the record, so both
 * must stay in place while the window exists. DownloadWindow keeps what one refresh must remember
 * for the next: the start time, the cached free space and the number of list lines shown.
 */
#include "ui/download_windows.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "config/byte_sequence.h"
#include "config/text_helpers.h"
#include "ui/dialog_helpers.h"

namespace zeti {
namespace {

constexpr int kCancel = 2;
// The icons the minimised windows show.
constexpr int kFifIcon = 5002, kTswIcon = 5004;
constexpr char kTswCaption[] = "Zeti Telesoftware";
constexpr char kFifRestoredCaption[] = "Bildschirmtext File-Interchange-Format";
// Window 114.
enum : int {
  kFifBlockCrc = 11401,
  kFifBlocks = 11402,
  kFifExpected = 11403,
  kFifBlock = 11404,
  kFifCont = 11405,
  kFifContinueCode = 11406,
  kFifReceived = 11407,
  kFifTotalTime = 11408,
  kFifCoding = 11409,
  kFifCompression = 11410,
  kFifDate = 11411,
  kFifDestination = 11412,
  kFifChecksum = 11413,
  kFifKind = 11414,
  kFifName = 11415,
  kFifRecovery = 11416,
  kFifDirectory = 11417,
  kFifFree = 11418,
  kFifLength = 11419,
  kFifFiles = 11420,
  kFifLog = 11421,
  kFifBar = 11422,
  kFifRestTime = 11423,
  kFifRest = 11424,
  kFifRestartCode = 11425,
  kFifSkip = 11426,
  kFifTransferId = 11427,
  kFifUserInfo = 11428,
  kFifAuto = 12703,
};
// Window 124.
enum : int {
  kTswExpected = 12401,
  kTswBlock = 12402,
  kTswContinue = 12403,
  kTswReceived = 12404,
  kTswTotalTime = 12405,
  kTswDate = 12406,
  kTswCoding = 12407,
  kTswName = 12408,
  kTswDirectory = 12409,
  kTswRecovery = 12410,
  kTswFree = 12411,
  kTswLength = 12412,
  kTswType = 12413,
  kTswFiles = 12414,
  kTswLog = 12415,
  kTswBar = 12416,
  kTswRestTime = 12417,
};

// The lines the record gained since the last refresh; a record reset for the next
// file (fewer lines than shown) starts the count again.
void add_new_lines(Dialog& dlg, int item, const std::vector<std::string>& lines, size_t& shown) {
  if (lines.size() < shown) shown = 0;
  // Selecting each line as it is added leaves the newest one as the list's current entry.
  for (; shown < lines.size(); ++shown) dlg.list_select(item, dlg.list_add(item, lines[shown]));
}

std::string bytes_text(const std::string& s) {
  return format_byte_sequence(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// What both windows show alike: received, free space, percent and the two times.
// The total time is the file length at the speed so far (unsigned 32-bit arithmetic),
// each time shown as hh:mm:ss of its value modulo one day.
void refresh_progress(DownloadWindow& w, Dialog& dlg, const int items[5], uint32_t received,
                      uint32_t length, bool file_open, FreeSpaceFn free_space,
                      const std::string& directory, uint32_t now) {
  // The start values of UINT32_MAX make the first refresh ask. Without a free_space function the
  // value stays UINT64_MAX, which means unknown and is shown as an empty text.
  if (now != w.free_time || received != w.free_received) {
    w.free = free_space ? free_space(directory) : UINT64_MAX;
    w.free_time = now;
    w.free_received = received;
  }
  const uint64_t free = w.free;
  // The clock starts only at the change from no file to an open one. A refresh that sees the file
  // closed clears had_file, so the next file is timed from its own start.
  if (file_open && !w.had_file) w.start_time = now;
  w.had_file = file_open;
  set_item_text(dlg, items[0], "%s", format_grouped(received).c_str());
  // The number is capped before the cast to 32 bits: 5 GiB free shows as 4294967295, where a plain
  // cast would wrap to 1 GiB.
  set_item_text(dlg, items[1], "%s",
                free == UINT64_MAX
                    ? ""
                    : format_grouped(uint32_t(std::min<uint64_t>(free, UINT32_MAX))).c_str());
  if (length)
    set_item_text(dlg, items[2], "%4.1f%%", double(received) / length * 100.0);
  else
    set_item_text(dlg, items[2], "0.0%%");
  // Both times keep their last text while no file is open. The test for received also guards the
  // division below.
  if (!file_open || !received) return;
  const uint32_t elapsed = now - w.start_time;
  // With 25000 of 100000 bytes after 10 seconds the total is 100000 * 10 / 25000 = 40 seconds,
  // which leaves 30. The product needs 64 bits: 10000000 bytes times 430 seconds already exceeds
  // 32.
  const uint32_t total = uint32_t(uint64_t(length) * elapsed / received);
  for (const auto& [item, value] :
       {std::pair{items[3], total}, std::pair{items[4], total - elapsed}}) {
    // 90061 seconds become 3661 and show as 01:01:01.
    const uint32_t s = value % 86400;
    set_item_text(dlg, item, "%02u:%02u:%02u", s / 3600, s / 60 % 60, s % 60);
  }
}

const char* compression_text(uint8_t c) {
  switch (c) {
    case 0x41: return "?";  // the record's value until the parameter arrives
    case 0x00: return "-/-";
    case kFifRpt: return "RPT codes";
    case kFifLzh: return "Lempel-Ziv Huffman";
    default: return "unkekannt!";
  }
}

// The caption of a minimised window: the file name and how far it got, the percentage
// while a file of known length is open, else the bytes received (the telesoftware
// window's percentage one character wider).
std::string icon_caption(const std::string& name, uint32_t received, uint32_t length,
                         bool file_open, int width) {
  char text[300];
  if (file_open && length)
    std::snprintf(text, sizeof text, "%s %*.1f%%", name.c_str(), width,
                  double(received) / length * 100.0);
  else
    std::snprintf(text, sizeof text, "%s %s", name.c_str(), format_grouped(received).c_str());
  return text;
}

std::string fif_icon_caption(const FifTransfer& f) {
  return icon_caption(f.file_name, f.position, f.file_length, f.fd >= 0, 4);
}
std::string tsw_icon_caption(const TswTransfer& t) {
  return icon_caption(t.file_name, t.received, t.file_length, t.fd >= 0, 5);
}

// Minimising shows the progress in the caption at once; any other size change gives
// the window its caption back. Whether a size event was handled.
bool size_changed(Dialog& dlg, const DialogEvent& e, const std::string& minimised,
                  const char* restored) {
  if (e.kind != DialogEvent::Size) return false;
  dlg.set_caption(e.notification == kSizeMinimized ? minimised : std::string(restored));
  return true;
}

// While minimised the caption follows the transfer.
void refresh_icon_caption(Dialog& dlg, const std::string& caption) {
  // The comparison keeps an unchanged caption from being set again at each refresh.
  if (dlg.caption() != caption) dlg.set_caption(caption);
}

// The result 0 for None tells the caller to leave the focus where it is.
int fif_button_item(FifButton b) {
  switch (b) {
    case FifButton::Cont: return kFifCont;
    case FifButton::Rest: return kFifRest;
    case FifButton::Skip: return kFifSkip;
    case FifButton::None: break;
  }
  return 0;
}

}  // namespace

void download_window_destroy(DownloadWindow& w, DialogHost& host) {
  if (w.dialog) host.destroy(w.dialog);
  // Resetting the whole record also clears end_requested and the line counts, so a later window
  // starts with empty lists and fills them from the first line.
  w = DownloadWindow{};
}

std::string fif_window_refresh(DownloadWindow& w, DialogHost& host, const ResourceFile& resources,
                               FifTransfer& f, Decoder& d, uint32_t now) {
  // This comes before the test of f.active, so a cancel still closes the window after the transfer
  // has ended. The button only sets the flag because destroying the dialog inside its own
  // procedure would remove it while it is in use.
  if (w.end_requested) {
    download_window_destroy(w, host);
    return fif_close(f);
  }
  // A window that is already open stays, showing the last state of the ended transfer, until its
  // cancel button is pressed or the program destroys it.
  if (!f.active) return {};
  if (!w.dialog) {
    w.dialog = dialog_create(host, resources, kFifWindowTemplate,
                             [&w, &f, &d](Dialog& dlg, const DialogEvent& e) {
                               if (size_changed(dlg, e, fif_icon_caption(f), kFifRestoredCaption))
                                 return true;
                               if (e.kind != DialogEvent::Command || e.notification) return false;
                               switch (e.item) {
                                 case kFifCont: fif_cont(f, d); return true;
                                 case kFifRest: fif_rest(f, d); return true;
                                 case kFifSkip: fif_skip(f, d); return true;
                                 case kFifAuto: f.automatic = get_check(dlg, kFifAuto); return true;
                                 case kCancel: w.end_requested = true; return true;
                               }
                               return false;
                             });
    // With no dialog stored, the next refresh tries to create it again.
    if (!w.dialog) return {};
    w.dialog->set_icon(kFifIcon);
    set_item_text(*w.dialog, kFifKind, "FIF transparent");
    // The box is set from f.automatic only here; afterwards a press on the box writes the field.
    set_check(*w.dialog, kFifAuto, f.automatic);
  }
  Dialog& dlg = *w.dialog;
  set_item_text(dlg, kFifTransferId, "0x%08X", f.transfer_id);
  set_item_text(dlg, kFifBlocks, "%u", f.block_total);
  set_item_text(dlg, kFifCoding, "%s", f.coding.c_str());
  set_item_text(dlg, kFifDestination, "%s", f.destination.c_str());
  set_item_text(dlg, kFifUserInfo, "%s", bytes_text(f.user_information).c_str());
  set_item_text(dlg, kFifCompression, "%s", compression_text(f.compression));
  set_item_text(dlg, kFifChecksum, "0x%08X", f.file_checksum);
  set_item_text(dlg, kFifName, "%s", f.file_name.c_str());
  // The temporary string lives until the whole call ends, so its c_str() is valid here. Keeping
  // the pointer in a variable first would leave it dangling.
  set_item_text(dlg, kFifDate, "%s",
                f.date_digits.empty() ? "" : tsw_date_text(f.date_digits).c_str());
  set_item_text(dlg, kFifLength, "%s", format_grouped(f.file_length).c_str());
  set_item_text(dlg, kFifRecovery, "%s", format_grouped(f.recovery_offset).c_str());
  set_item_text(dlg, kFifBlock, "%u", f.block_number);
  set_item_text(dlg, kFifRestartCode, "%s", bytes_text(f.restart_code).c_str());
  set_item_text(dlg, kFifContinueCode, "%s", bytes_text(f.continue_code).c_str());
  set_item_text(dlg, kFifBlockCrc, "0x%04X", f.block_crc);
  set_item_text(dlg, kFifExpected, "%u", f.expected_block);
  set_item_text(dlg, kFifDirectory, "%s",
                (f.file_directory.empty() ? f.directory : f.file_directory).c_str());
  const bool open = f.fd >= 0;
  // refresh_progress addresses the items by position: received, free space, percentage, total
  // time, remaining time.
  static const int progress[5] = {kFifReceived, kFifFree, kFifBar, kFifTotalTime, kFifRestTime};
  refresh_progress(w, dlg, progress, f.position, f.file_length, open, f.free_space, f.directory,
                   now);
  // The buttons are enabled before the focus moves, since its target may have been disabled until
  // now. The exchange below clears f.focus, so one request moves the focus once and the user can
  // then move it freely.
  dlg.enable(kFifCont, f.can_cont);
  dlg.enable(kFifRest, f.can_rest);
  dlg.enable(kFifSkip, f.can_skip);
  // Without the automatic mode the button to press next gets the focus.
  if (const int item = fif_button_item(std::exchange(f.focus, FifButton::None))) dlg.focus(item);
  // The label changes to the closing word once a file is finished and none is open. Its literal is
  // split because a hex escape takes in all hex digits that follow, and the "e" after \xDF would
  // count as one.
  set_item_text(dlg, kCancel, "%s",
                open              ? "Abbruch"
                : f.files.empty() ? "Abbruch"
                                  : "Schlie\xDF"
                                    "en");
  add_new_lines(dlg, kFifLog, f.log, w.log_shown);
  add_new_lines(dlg, kFifFiles, f.files, w.files_shown);
  if (dlg.minimized()) refresh_icon_caption(dlg, fif_icon_caption(f));
  return {};
}

std::string tsw_window_refresh(DownloadWindow& w, DialogHost& host, const ResourceFile& resources,
                               TswTransfer& t, Decoder& d, uint32_t now) {
  (void)d;
  if (w.end_requested) {
    download_window_destroy(w, host);
    if (t.active) tsw_close(t);
    // abort_keys can also hold the byte queued by the continue button. The exchange empties it, so
    // nothing is returned twice.
    return std::exchange(t.abort_keys, {});
  }
  if (!t.active) return {};
  if (!w.dialog) {
    w.dialog = dialog_create(host, resources, kTswWindowTemplate,
                             [&w, &t](Dialog& dlg, const DialogEvent& e) {
                               if (size_changed(dlg, e, tsw_icon_caption(t), kTswCaption))
                                 return true;
                               if (e.kind != DialogEvent::Command || e.notification) return false;
                               if (e.item == kTswContinue) {
                                 // The provider goes on at TER.
                                 dlg.enable(kTswContinue, false);
                                 t.abort_keys += '\x1c';
                                 return true;
                               }
                               if (e.item == kCancel) w.end_requested = true;
                               return e.item == kCancel;
                             });
    if (!w.dialog) return {};
    w.dialog->set_icon(kTswIcon);
  }
  Dialog& dlg = *w.dialog;
  const bool open = t.fd >= 0;
  set_item_text(dlg, kTswCoding, "%s", t.transparent ? "8 bit transparent" : "3-in-4 Kodierung");
  set_item_text(dlg, kTswDirectory, "%s",
                (t.file_directory.empty() ? t.directory : t.file_directory).c_str());
  set_item_text(dlg, kTswName, "%s", t.file_name.c_str());
  set_item_text(dlg, kTswType, "%s", t.type.c_str());
  set_item_text(dlg, kTswLength, "%s", format_grouped(t.file_length).c_str());
  set_item_text(dlg, kTswRecovery, "%s", format_grouped(t.recovery).c_str());
  set_item_text(dlg, kTswDate, "%s",
                t.date_digits.empty() ? "" : tsw_date_text(t.date_digits).c_str());
  // While shown_block is 0 the item keeps its present text.
  if (t.shown_block) set_item_text(dlg, kTswBlock, "%u", t.shown_block);
  set_item_text(dlg, kTswExpected, "%u", t.expected_block);
  static const int progress[5] = {kTswReceived, kTswFree, kTswBar, kTswTotalTime, kTswRestTime};
  refresh_progress(w, dlg, progress, t.received, t.file_length, open, t.free_space, t.directory,
                   now);
  // A closed file lets the user ask for the next one.
  if (open != w.dialog->item_text(kCancel).starts_with("Abbruch") ||
      w.files_shown != t.files.size()) {
    // This must run only on a change. With a finished file and none open, enabling the continue
    // button at every refresh would undo the disabling done by its own press.
    set_item_text(dlg, kCancel, "%s",
                  open || t.files.empty() ? "Abbruch"
                                          : "Schlie\xDF"
                                            "en");
    dlg.enable(kTswContinue, !open && !t.files.empty());
  }
  add_new_lines(dlg, kTswLog, t.log, w.log_shown);
  // This has to stay after the button update above, which recognises a newly finished file by
  // files_shown still holding the old count.
  add_new_lines(dlg, kTswFiles, t.files, w.files_shown);
  if (dlg.minimized()) refresh_icon_caption(dlg, tsw_icon_caption(t));
  return {};
}

}  // namespace zeti
