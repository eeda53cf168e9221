// Any byte stream is valid input for the decoder: it must never crash, hang or touch
// memory outside the page model. The first byte picks the display options.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "decoder/decoder.h"
#include "decoder/page_ops.h"

namespace {

// Stands in for a download that takes over a unit: it swallows bytes up to the next
// US and drops transparent data meanwhile.
void begin_swallowing(zeti::Decoder& d, void*) {
  d.state = zeti::state_us_wait;
  d.block_hook = zeti::block_hook_discard;
}

// The page, its drawn copies and the cursor of two decoders are the same.
bool same_page(const zeti::Decoder& a, const zeti::Decoder& b) {
  for (int y = 0; y < zeti::kRowSlots; ++y) {
    const uint8_t sa = a.page.slot[y], sb = b.page.slot[y];
    if (std::memcmp(&a.page.cells[sa], &b.page.cells[sb], sizeof a.page.cells[sa]) != 0 ||
        std::memcmp(&a.page.drawn[sa], &b.page.drawn[sb], sizeof a.page.drawn[sa]) != 0)
      return false;
  }
  return a.st.column == b.st.column && a.st.row == b.st.row && a.state == b.state &&
         a.st.single_shift == b.st.single_shift &&
         a.st.pending_diacritic == b.st.pending_diacritic && a.st.last_byte == b.st.last_byte &&
         a.st.last_single_shift == b.st.last_single_shift &&
         a.st.last_diacritic == b.st.last_diacritic && a.st.serial_mosaic == b.st.serial_mosaic &&
         a.st.held_byte == b.st.held_byte && a.st.gl == b.st.gl &&
         a.text_capture.fill == b.text_capture.fill && a.sub_count == b.sub_count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A reset decoder is copied instead of built for every input: much faster, same start.
  static const std::unique_ptr<zeti::Decoder> fresh = [] {
    auto d = std::make_unique<zeti::Decoder>();
    zeti::decoder_init(*d, nullptr);
    return d;
  }();
  static const std::unique_ptr<zeti::Decoder> d = std::make_unique<zeti::Decoder>();
  static const std::unique_ptr<zeti::Decoder> reference = std::make_unique<zeti::Decoder>();
  *d = *fresh;
  d->options.attributes = data[0] & 1;
  d->options.optimize = (data[0] >> 1) & 1;
  d->options.concealed = (data[0] >> 2) & 1;
  d->datexj = data[0] & 64;
  if (data[0] & 32) zeti::set_terminal_mode(*d, zeti::TerminalMode::Vt100);
  if (data[0] & 8) {
    for (auto& unit : d->units) unit = {begin_swallowing, nullptr};
  }
  // Top bit: the bytes go in chunks through decode_bytes (text runs, cells drawn once
  // per call), else one by one. Chunks are also fed byte by byte through the state
  // routines alone into a second decoder, which takes every character through the
  // general steps and commits every change in a row with sizes at once: after each
  // chunk both must show the same page.
  const size_t chunk = data[0] & 128 ? 37 : 1;
  if (chunk > 1) {
    *reference = *d;
    reference->batch_sized_rows = false;
  }
  for (size_t i = 1; i < size; i += chunk) {
    const size_t n = std::min(chunk, size - i);
    if (n > 1)
      zeti::decode_bytes(*d, data + i, n);
    else if ((data[0] & 16) && (i & 1) && chunk == 1)
      d->block_hook(*d, data[i]);
    else
      zeti::decode_byte(*d, data[i]);
    // Nothing waits to be drawn once a decoder call returned.
    if ((d->page.pending_slots != 0 || d->page.batch_row >= 0) &&
        !((data[0] & 16) && chunk == 1 && (i & 1)))
      __builtin_trap();
    if (chunk > 1) {
      for (size_t k = 0; k < n; ++k) zeti::decode_step(*reference, data[i + k]);
      zeti::decode_finish(*reference);
      if (!same_page(*d, *reference)) __builtin_trap();
    }
    for (zeti::Decoder* e : {d.get(), reference.get()}) {
      if (e == reference.get() && chunk == 1) break;
      if (i % 97 < chunk) zeti::blink_tick(*e);
      // The shell switches the terminal mode between two bytes when the decoder asks.
      if (e->requested_mode != e->terminal_mode) zeti::set_terminal_mode(*e, e->requested_mode);
    }
  }
  zeti::redraw_all(*d, false);
  for (int row = 0; row < zeti::kRowSlots; ++row) {
    zeti::read_word(*d, 36, row);
    (void)zeti::read_text(*d, 0, row, zeti::kColumns);
  }
  return 0;
}
