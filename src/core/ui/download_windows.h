// The modeless windows of the two downloads: "Zeti File-Interchange-Format" (114)
// and "Zeti Telesoftware" (124). Each opens when its transfer starts, mirrors the
// transfer record on every refresh (header fields, received bytes, the progress bar,
// the estimated times, the free space, the log and the list of finished files) and
// passes its buttons on to the transfer. Its cancel button ends the transfer: the
// window goes and the abort keys come back from the refresh, for the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "download/fif_transfer.h"
#include "download/resource_file.h"
#include "download/tsw_transfer.h"
#include "platform/dialog_host.h"

namespace zeti {

struct Decoder;

constexpr int kFifWindowTemplate = 114;
constexpr int kTswWindowTemplate = 124;

struct DownloadWindow {
  Dialog* dialog = nullptr;
  size_t log_shown = 0, files_shown = 0;  // lines of the record already in the lists
  bool had_file = false;                  // a file was open at the last refresh
  uint32_t start_time = 0;                // seconds clock when the file was opened
  bool end_requested = false;             // the cancel button was pressed
  // The free space shown, asked of the file system once a second or after new bytes,
  // not at every tick.
  uint64_t free = UINT64_MAX;
  uint32_t free_time = UINT32_MAX, free_received = UINT32_MAX;
};

// One refresh, `now` in seconds of the program clock. Returns the keys to send at
// once (the abort keys after the cancel button), empty otherwise.
std::string fif_window_refresh(DownloadWindow& w, DialogHost& host, const ResourceFile& resources,
                               FifTransfer& f, Decoder& d, uint32_t now);
std::string tsw_window_refresh(DownloadWindow& w, DialogHost& host, const ResourceFile& resources,
                               TswTransfer& t, Decoder& d, uint32_t now);

// The program ends: the window goes without touching the transfer.
void download_window_destroy(DownloadWindow& w, DialogHost& host);

}  // namespace zeti
