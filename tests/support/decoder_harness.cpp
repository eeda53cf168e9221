#include "support/decoder_harness.h"

#include <gtest/gtest.h>

#include <string>

#include "decoder/decoder_compare.h"
#include "decoder/page_ops.h"

namespace zeti_test {

namespace {

void feed_into(zeti::Decoder& d, std::string_view bytes) {
  zeti::decode_bytes(d, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

void DecodedPage::feed(std::string_view bytes) {
  feed_into(*decoder, bytes);
}

DecodedPage new_page(bool shortcuts) {
  DecodedPage p{std::make_unique<zeti::Decoder>(), std::make_unique<RecordingRenderer>()};
  p.decoder->shortcuts = shortcuts;
  zeti::decoder_init(*p.decoder, p.renderer.get());
  p.renderer->clear();
  return p;
}

DecodedPage decode(std::string_view bytes, void (*setup)(zeti::Decoder&)) {
  auto fresh = [setup](bool shortcuts) {
    DecodedPage p = new_page(shortcuts);
    if (setup) {
      setup(p.d());
      p.renderer->clear();
    }
    return p;
  };
  // The rules as written, byte by byte: what every other way of feeding must give.
  DecodedPage reference = fresh(false);
  for (char c : bytes) zeti::decode_byte(reference.d(), static_cast<uint8_t>(c));
  // The page with its drawn copies must be the same, and the flushes and dirty areas.
  // (The cells drawn differ: a shortcut draws a cell changed by several bytes once. The
  // display tests compare the pixels.)
  auto same = [&](const DecodedPage& other, const std::string& how) {
    const std::string difference = zeti::decoder_difference(*other.decoder, *reference.decoder);
    if (!difference.empty()) {
      ADD_FAILURE() << how << " gives another page than the rules without shortcuts: " << difference
                    << " (this feed / the rules)";
      return false;
    }
    if (other.renderer->events != reference.renderer->events) {
      ADD_FAILURE() << how << " flushes or marks differently from the rules without shortcuts";
      return false;
    }
    return true;
  };
  DecodedPage whole = fresh(true);
  whole.feed(bytes);
  same(whole, "decoding the stream whole");
  DecodedPage single = fresh(true);
  for (char c : bytes) zeti::decode_byte(single.d(), static_cast<uint8_t>(c));
  same(single, "decoding byte by byte");
  for (size_t k = 1; k < bytes.size(); ++k) {
    DecodedPage split = fresh(true);
    split.feed(bytes.substr(0, k));
    split.feed(bytes.substr(k));
    if (!same(split, "feeding the stream split at byte " + std::to_string(k))) break;
  }
  return whole;
}

std::string row_text(const zeti::Decoder& d, int row) {
  std::string t = zeti::read_text(d, 0, row, d.page.format.last_column + 1);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace zeti_test
