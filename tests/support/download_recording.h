// A recording of a session with two downloads, as the log-file driver plays it (the
// header "LY2" and LY2 blocks): a page of the provider, a GIF by Telesoftware in 8 bit
// transparent blocks, then a text by the File-Interchange-Format, compressed with LZH,
// whose second block arrives once with a wrong CRC and is sent again after the
// terminal's restart code, and whose third block is sent twice. The files are what
// a terminal must store.
#pragma once

#include <string>

namespace zeti_test {

struct DownloadRecording {
  std::string tsw_name = "ZETI.GIF";  // as stored
  std::string tsw_file;
  std::string fif_name = "PREISE.TXT";
  std::string fif_file;
  std::string bytes;  // the recording
};

DownloadRecording download_recording();

}  // namespace zeti_test
