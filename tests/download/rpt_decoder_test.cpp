// The RPT decoder: the repeat rules, blocks cut anywhere (after the RPT too), and the
// sink's chunks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "download/push_feed.h"
#include "download/rpt_decoder.h"

namespace {

using zeti_test::feed_pieces;

std::vector<uint8_t> rpt(const std::vector<uint8_t>& input, const std::vector<size_t>& cuts = {}) {
  return feed_pieces<zeti::RptDecoder>(zeti::rpt_create, zeti::rpt_decode, input, cuts);
}

struct RptCase {
  std::vector<uint8_t> input, output;
};

const RptCase kCases[] = {
    {{0x41, 0x12, 0x23}, {0x41, 0x41, 0x41, 0x41}},
    {{0x12, 0x12}, {0x12}},
    {{0x12, 0x05}, {}},
    {{0x41, 0x12, 0x20, 0x42}, {0x41, 0x42}},                    // 0x20 repeats nothing
    {{0x41, 0x12, 0x21, 0x12, 0x21}, {0x41, 0x41, 0x41}},        // a repeat after a repeat
    {{0x12, 0x22}, {0x00, 0x00}},                                // the last byte starts at 0
    {{0x12, 0x12, 0x12, 0x21}, {0x12, 0x12}},                    // RPT RPT sets the last byte
    {{0x41, 0x12, 0x05, 0x12, 0x21, 0x43}, {0x41, 0x41, 0x43}},  // a dropped byte keeps it
    {{0x41, 0x12}, {0x41}},                                      // a stream ending after RPT
};

TEST(RptDecoder, RulesFedWholeByteByByteAndCutAtEveryPosition) {
  for (const RptCase& c : kCases) {
    EXPECT_EQ(rpt(c.input), c.output);
    std::vector<size_t> every;
    for (size_t i = 1; i < c.input.size(); ++i) every.push_back(i);
    EXPECT_EQ(rpt(c.input, every), c.output);
    for (size_t i = 0; i <= c.input.size(); ++i) EXPECT_EQ(rpt(c.input, {i}), c.output) << i;
  }
}

TEST(RptDecoder, LongRandomStreamCutAtEveryPositionAndInThree) {
  std::mt19937 random(3);
  std::vector<uint8_t> input(600);
  for (uint8_t& b : input) b = random() % 4 ? static_cast<uint8_t>(random()) : 0x12;
  const std::vector<uint8_t> whole = rpt(input);
  for (size_t i = 0; i <= input.size(); ++i) ASSERT_EQ(rpt(input, {i}), whole) << i;
  for (int n = 0; n < 300; ++n) {
    size_t a = random() % (input.size() + 1), b = random() % (input.size() + 1);
    ASSERT_EQ(rpt(input, {std::min(a, b), std::max(a, b)}), whole) << a << " " << b;
  }
}

TEST(RptDecoder, ACallOf10000BytesGivesTwoFullChunksAndTheRest) {
  // 'x' and 44 repeats of 223 more make 1 + 9812 bytes, 187 more 'y' the 10000.
  std::vector<uint8_t> input = {'x'};
  for (int i = 0; i < 44; ++i) input.insert(input.end(), {0x12, 0xFF});
  input.insert(input.end(), 187, 'y');
  zeti_test::Collected c;
  auto d = zeti::rpt_create(zeti_test::collect_into(c));
  EXPECT_EQ(zeti::rpt_decode(*d, input.data(), input.size()), 10000u);
  EXPECT_EQ(c.calls, (std::vector<size_t>{4096, 4096, 1808}));
  EXPECT_EQ(zeti::rpt_decode(*d, input.data(), 0), 0u);
  EXPECT_EQ(c.calls.size(), 3u);  // nothing waiting, no call
}

}  // namespace
