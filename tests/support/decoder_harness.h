// Decoding test streams: every stream is also fed split at every byte position, and
// the page model must come out the same.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "decoder/decoder.h"
#include "support/recording_renderer.h"

namespace zeti_test {

struct DecodedPage {
  std::unique_ptr<zeti::Decoder> decoder;
  std::unique_ptr<RecordingRenderer> renderer;
  zeti::Decoder& d() { return *decoder; }
  const zeti::PageCell& cell(int column, int row) const { return decoder->page.cell(column, row); }
  // Feeds more bytes into the same decoder.
  void feed(std::string_view bytes);
};

// A fresh decoder with a recording renderer, reset, optimisation on; with shortcuts
// false, one that follows the rules as written (Decoder::shortcuts).
DecodedPage new_page(bool shortcuts = true);

// Decodes the stream into a fresh page, after checking (as test failures) that the
// decoder without shortcuts, fed byte by byte, ends with the same model and the same
// flushes and dirty areas, and so does the decoder fed byte by byte and fed in two
// pieces at every offset. A failure names the first differing row, column and field.
// `setup` prepares every fresh decoder first (a terminal mode, DATEXJ).
DecodedPage decode(std::string_view bytes, void (*setup)(zeti::Decoder&) = nullptr);

// The page text of a row (code page 437 bytes), trailing blanks removed.
std::string row_text(const zeti::Decoder& d, int row);

}  // namespace zeti_test
