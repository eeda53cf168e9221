// The downloads of a played recording: Telesoftware and FIF attached to the decoder,
// every file written into one directory under the names the program gives it (the
// last path component only, ".part" until complete), the automatic mode answering
// each FIF block.
#pragma once

#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "download/fif_transfer.h"
#include "download/tsw_transfer.h"

namespace zeti_tool {

struct PlayDownloads {
  zeti::FifTransfer fif;
  zeti::TswTransfer tsw;
};

// Null, with the reason on standard error, when `dir` cannot be made.
std::unique_ptr<PlayDownloads> play_downloads_attach(zeti::Decoder& d, const std::string& dir);

// The recording ended: a transfer still open is closed (its file stays ".part"), and
// every file is listed on standard error, errors from the logs too. False when a file
// stayed incomplete.
bool play_downloads_finish(PlayDownloads& p);

}  // namespace zeti_tool
