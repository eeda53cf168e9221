// The JPEG options dialog "JPEG Dekompressor" (113): section DJPG edited; "Ok!"
// stores all six values, "Abbruch" leaves them.
#pragma once

#include "download/resource_file.h"
#include "picture/viewer_settings.h"
#include "platform/dialog_host.h"

namespace zeti {

enum JpegDialogItem : int {
  kJpegDialog = 113,
  kJpegQuantize = 11301,
  kJpegColours = 11302,
  kJpegColourScroll = 11303,
  kJpegDithering = 11304,
  kJpegOnePass = 11305,
  kJpegTwoPasses = 11306,
  kJpegBlockSmoothing = 11307,
  kJpegPixelSmoothing = 11308,
};

DialogProc jpeg_options_proc(JpegSettings& settings);
// Runs the dialog; kIdOk when the settings were stored.
int jpeg_options_run(DialogHost& host, const ResourceFile& resources, JpegSettings& settings);

}  // namespace zeti
