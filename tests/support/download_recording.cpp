#include "support/download_recording.h"

#include "support/fif_centre.h"
#include "support/lzhuf_encoder.h"
#include "support/temp_dir.h"
#include "support/tsw_centre.h"
#include "transport/layer2_fixtures.h"

namespace zeti_test {

namespace {

// A page of the provider as centres draw it: no clearing reset, a DRCS character and a
// redefined colour, text, and the footer in the last cell of row 24.
std::string provider_page(const std::string& text) {
  return ly2_block(
      "\x1f# ( @FA"
      "\x1f#!\x7f\x40-."
      "\x1f&16\x7f\x7f\x40\x41"
      "\x1f\x42\x41\x83" +
      text + "\x1f\x58\x41" + std::string(22, ' ') + "Weiter mit Taste #\x1a");
}

std::string price_list() {
  std::string s;
  for (int i = 1; s.size() < 7000; ++i)
    s += "Artikel " + std::to_string(i) + "\tPreis " + std::to_string(i * 37 % 1000) + ",95 DM\r\n";
  return s;
}

}  // namespace

DownloadRecording download_recording() {
  DownloadRecording r;
  r.tsw_file = read_file(ZETI_SOURCE_DIR "/tests/data/gif/pygif_interlace.gif");
  r.fif_file = price_list();
  r.bytes = std::string("LY2", 4);
  r.bytes += provider_page("Telesoftware: ein Bild");
  r.bytes += tsw_centre_stream(true, tsw_ddata_blocks("zeti.gif", r.tsw_file, 100));
  r.bytes += provider_page("FIF: die Preisliste");

  FifFile f;
  f.name = "preise.txt";
  f.original = r.fif_file;
  const std::vector<uint8_t> packed =
      lzhuf_encode({reinterpret_cast<const uint8_t*>(f.original.data()), f.original.size()});
  f.payload.assign(packed.begin(), packed.end());
  f.compression = 0x4F;                  // LZH
  f.block_size = packed.size() / 5 + 1;  // five blocks
  FifCentre centre(f);
  TestLine line;  // collects what the centre sends
  for (uint16_t n = 1; n <= centre.blocks; ++n) {
    if (n == 2) centre.send(line, n, true);  // answered with the restart code
    centre.send(line, n);
    if (n == 3) centre.send(line, n);  // the answer got lost: the same block again
  }
  r.bytes += line.to_read;
  r.bytes += provider_page("Alle Dateien sind angekommen.");
  return r;
}

}  // namespace zeti_test
