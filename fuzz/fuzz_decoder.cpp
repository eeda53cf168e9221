// Any byte stream is valid input for the decoder: it must never crash, hang or touch
// memory outside the page model. The first byte picks the display options.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "decoder/decoder.h"
#include "decoder/decoder_compare.h"
#include "decoder/page_ops.h"

namespace {

// Stands in for a download that takes over a unit: it swallows bytes up to the next
// US and drops transparent data meanwhile.
void begin_swallowing(zeti::Decoder& d, void*) {
  d.state = zeti::state_us_wait;
  d.block_hook = zeti::block_hook_discard;
}

// Stops with the first difference between the decoder and the rules without shortcuts.
void check_same(const zeti::Decoder& d, const zeti::Decoder& reference, size_t at) {
  const std::string difference = zeti::decoder_difference(d, reference);
  if (difference.empty()) return;
  std::fprintf(stderr, "after byte %zu the shortcuts give another page than the rules: %s\n", at,
               difference.c_str());
  __builtin_trap();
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
  // The reference has every shortcut off and takes every byte through the state
  // routines as the rules are written, one by one; after every call into the decoder
  // both must agree. Top bit: the decoder takes the bytes in chunks through
  // decode_bytes (text runs, cells drawn once per call), else one by one through
  // decode_byte or, bit 4, every second byte through the block hook.
  *reference = *d;
  reference->shortcuts = false;
  const size_t chunk = data[0] & 128 ? 37 : 1;
  const bool hook = (data[0] & 16) && chunk == 1;
  for (size_t i = 1; i < size; i += chunk) {
    const size_t n = std::min(chunk, size - i);
    const bool through_hook = hook && (i & 1);
    if (n > 1)
      zeti::decode_bytes(*d, data + i, n);
    else if (through_hook)
      d->block_hook(*d, data[i]);
    else
      zeti::decode_byte(*d, data[i]);
    for (size_t k = 0; k < n; ++k) {
      if (through_hook) {
        reference->block_hook(*reference, data[i + k]);
        zeti::decode_finish(*reference);
      } else {
        zeti::decode_byte(*reference, data[i + k]);
      }
    }
    // Nothing waits to be drawn once a decoder call returned. (The block hook is no
    // decoder call: what a forwarded byte changed waits for the next one.)
    if (zeti::decoder_waiting(*d) && !through_hook) __builtin_trap();
    if (!through_hook) check_same(*d, *reference, i + n - 1);
    for (zeti::Decoder* e : {d.get(), reference.get()}) {
      if (i % 97 < chunk) zeti::blink_tick(*e);
      // The shell switches the terminal mode between two bytes when the decoder asks.
      if (e->requested_mode != e->terminal_mode) zeti::set_terminal_mode(*e, e->requested_mode);
    }
  }
  zeti::redraw_all(*d, false);
  zeti::redraw_all(*reference, false);
  check_same(*d, *reference, size);
  for (int row = 0; row < zeti::kRowSlots; ++row) {
    zeti::read_word(*d, 36, row);
    (void)zeti::read_text(*d, 0, row, zeti::kColumns);
  }
  return 0;
}
