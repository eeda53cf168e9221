#include "support/decoder_harness.h"

#include <gtest/gtest.h>

#include <cstring>

#include "decoder/page_ops.h"

namespace zeti_test {

namespace {

template <typename T>
void append_raw(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void feed_into(zeti::Decoder& d, std::string_view bytes) {
  zeti::decode_bytes(d, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

void DecodedPage::feed(std::string_view bytes) {
  feed_into(*decoder, bytes);
}

DecodedPage new_page() {
  DecodedPage p{std::make_unique<zeti::Decoder>(), std::make_unique<RecordingRenderer>()};
  zeti::decoder_init(*p.decoder, p.renderer.get());
  p.renderer->clear();
  return p;
}

std::string model_snapshot(const zeti::Decoder& d) {
  std::string s;
  for (int y = 0; y < zeti::kRowSlots; ++y) {
    append_raw(s, d.page.cells[d.page.slot[y]]);
    append_raw(s, d.page.drawn[d.page.slot[y]]);
  }
  for (int y = 0; y < zeti::kRowSlots; ++y) append_raw(s, d.page.row_background_of(y));
  append_raw(s, d.page.screen_background);
  append_raw(s, d.page.format);
  append_raw(s, d.page.colours);
  append_raw(s, d.page.drcs_colours);
  const zeti::DecoderState& st = d.st;
  for (int v : {int(st.column),
                int(st.row),
                int(st.cursor_visible),
                int(st.wrap),
                int(st.colour_offset),
                int(st.parallel),
                int(st.serial_mosaic),
                int(st.held_byte),
                int(st.flash_phase_counter),
                int(st.single_shift),
                int(st.pending_diacritic),
                int(st.last_byte),
                int(st.last_single_shift),
                int(st.last_diacritic),
                int(st.gl),
                int(st.gr),
                int(st.g[0]),
                int(st.g[1]),
                int(st.g[2]),
                int(st.g[3]),
                int(st.scroll_top),
                int(st.scroll_bottom),
                int(st.implicit_scrolling),
                int(d.sub_count),
                int(d.identification_requested),
                int(d.requested_mode),
                int(d.text_capture.fill)})
    append_raw(s, v);
  append_raw(s, st.templ);
  append_raw(s, d.text_capture.text);
  append_raw(s, d.drcs_memory);
  append_raw(s, d.state);
  append_raw(s, d.block_hook);
  return s;
}

DecodedPage decode(std::string_view bytes) {
  DecodedPage whole = new_page();
  whole.feed(bytes);
  const std::string expected = model_snapshot(*whole.decoder);
  // decode_bytes takes text in runs and draws a cell changed by several bytes once.
  // Byte by byte, and through the state routines alone (which take every character
  // through put_graphic's general steps, and commit every change in a row with sizes
  // at once), the page with its drawn copies and the flushes and dirty areas must be
  // the same. (The display tests compare the pixels.)
  auto compare = [&](const DecodedPage& other, const char* how) {
    if (model_snapshot(*other.decoder) != expected)
      ADD_FAILURE() << how << " gives another page";
    else if (other.renderer->events != whole.renderer->events)
      ADD_FAILURE() << how << " flushes or marks differently";
  };
  DecodedPage single = new_page();
  for (char c : bytes) zeti::decode_byte(single.d(), static_cast<uint8_t>(c));
  compare(single, "decoding byte by byte");
  DecodedPage general = new_page();
  general.d().batch_sized_rows = false;
  for (char c : bytes) {
    zeti::decode_step(general.d(), static_cast<uint8_t>(c));
    zeti::decode_finish(general.d());
  }
  compare(general, "decoding without text runs");
  for (size_t k = 1; k < bytes.size(); ++k) {
    DecodedPage split = new_page();
    split.feed(bytes.substr(0, k));
    split.feed(bytes.substr(k));
    if (model_snapshot(*split.decoder) != expected) {
      ADD_FAILURE() << "feeding the stream split at byte " << k << " gives another page";
      break;
    }
  }
  return whole;
}

std::string row_text(const zeti::Decoder& d, int row) {
  std::string t = zeti::read_text(d, 0, row, d.page.format.last_column + 1);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace zeti_test
