// Two decoders compared in everything that decoding can change: the page with its drawn
// copies, backgrounds, format and colours, the decoder state with the template and the
// G sets, the text capture, the sequence states and the DRCS memory. Caches and the
// bookkeeping of the shortcuts (which cells wait, which slots were used) are left out:
// a decoder without shortcuts keeps them differently and must still agree.
//
// A debugging aid for the tests and the fuzzer, which compare the decoder with one that
// has every shortcut off (Decoder::shortcuts).
#pragma once

#include <string>

#include "decoder/decoder.h"

namespace zeti {

// The first difference, as a line naming its place and field and both values
// ("row 3, column 12, cell fg: 7 / 2"); empty when the two agree. Rows are compared in
// order, each cell before its drawn copy, then the rest of the page and the state.
std::string decoder_difference(const Decoder& a, const Decoder& b);

// True when a cell or a batch of a row with sizes waits to be drawn (never so once a
// decoder call returned).
inline bool decoder_waiting(const Decoder& d) {
  return d.page.pending_slots != 0 || d.page.batch_row >= 0;
}

}  // namespace zeti
