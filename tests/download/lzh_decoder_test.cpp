// The LZHUF decoder: real streams and archive members, streams of the test encoder (rebuilds of the
// tree included), the window it starts with, blocks cut anywhere and the sink's chunks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "download/lzh_decoder.h"
#include "download/lzh_files.h"
#include "download/push_feed.h"
#include "support/lzhuf_encoder.h"

namespace {

using zeti_test::feed_pieces;

const std::string kData = ZETI_SOURCE_DIR "/tests/data/lzh/";

std::vector<uint8_t> load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

std::vector<uint8_t> lzh(const std::vector<uint8_t>& input, const std::vector<size_t>& cuts = {},
                         bool* counts_ok = nullptr) {
  return feed_pieces<zeti::LzhDecoder>(zeti::lzh_create, zeti::lzh_decode, input, cuts, counts_ok);
}

// The decoded bytes up to the announced size; the last byte's filler bits may decode
// into a few more.
std::vector<uint8_t> first(std::vector<uint8_t> bytes, size_t size) {
  EXPECT_GE(bytes.size(), size);
  bytes.resize(std::min(bytes.size(), size));
  return bytes;
}

// A stream of the plain file form without its four length bytes.
struct RawStream {
  std::vector<uint8_t> stream, expected;
};

RawStream raw(const char* name, const char* reference) {
  std::vector<uint8_t> file = load(kData + "raw/" + name);
  EXPECT_GT(file.size(), 4u) << name;
  RawStream r{{file.begin() + 4, file.end()}, load(kData + "raw/" + reference)};
  EXPECT_EQ(file[0] | file[1] << 8 | file[2] << 16 | file[3] << 24, int(r.expected.size()));
  return r;
}

// Whole, byte by byte, in two at every `step`-th position and in three at random.
void expect_same_for_every_cut(const std::vector<uint8_t>& stream,
                               const std::vector<uint8_t>& expected, size_t step, int triples) {
  bool counts_ok = false;
  const std::vector<uint8_t> whole = lzh(stream, {}, &counts_ok);
  EXPECT_TRUE(counts_ok);
  ASSERT_EQ(first(whole, expected.size()), expected);
  std::vector<size_t> every;
  for (size_t i = 1; i < stream.size(); ++i) every.push_back(i);
  ASSERT_EQ(lzh(stream, every, &counts_ok), whole);
  EXPECT_TRUE(counts_ok);
  for (size_t i = 0; i <= stream.size(); i += step) ASSERT_EQ(lzh(stream, {i}), whole) << i;
  std::mt19937 random(11);
  for (int n = 0; n < triples; ++n) {
    size_t a = random() % (stream.size() + 1), b = random() % (stream.size() + 1);
    ASSERT_EQ(lzh(stream, {std::min(a, b), std::max(a, b)}), whole) << a << " " << b;
  }
}

TEST(LzhDecoder, RealStreamsWholeByteByByteAndCutAnywhere) {
  const RawStream small = raw("hamradio_test_data.lzh_ref", "hamradio_test_data.ref");
  expect_same_for_every_cut(small.stream, small.expected, 1, 200);
  const RawStream large = raw("lharc113c_gpl2_stream.lzhuf", "gpl-2.txt");
  expect_same_for_every_cut(large.stream, large.expected, 37, 200);
  // The largest member of another encoder and the long runs of zeros.
  for (const auto& [file, member] :
       {std::pair{"jlha_lh1_l0.lzh", "true.bin"}, std::pair{"lh1-64k.lzh", "65536.BIN"}}) {
    SCOPED_TRACE(member);
    const std::vector<uint8_t> archive = load(kData + file);
    zeti::LzhMember m;
    size_t offset = 0;
    while (zeti::lzh_member_at(archive, offset, m, nullptr) == zeti::LzhHeader::kMember &&
           m.name != member)
      offset = m.next_offset;
    ASSERT_EQ(m.name, member);
    const std::vector<uint8_t> stream(archive.begin() + m.data_offset,
                                      archive.begin() + m.data_offset + m.data_size);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(zeti::lzh_expand(stream, m.original_size, expected));
    expect_same_for_every_cut(stream, expected, 53, 100);
  }
}

TEST(LzhDecoder, EncoderStreamsDecodeToTheEncodersInput) {
  std::mt19937 random(5);
  // Text with repeats, bytes of a small alphabet (long and overlapping matches), and
  // random bytes sent as literals only: 40000 symbols rebuild the tree once.
  std::vector<uint8_t> text;
  const std::vector<uint8_t> gpl = raw("lharc113c_gpl2_stream.lzhuf", "gpl-2.txt").expected;
  for (int i = 0; i < 3; ++i) text.insert(text.end(), gpl.begin(), gpl.end());
  std::vector<uint8_t> runs(20000), noise(40000);
  for (uint8_t& b : runs) b = "ab\n"[random() % 3];
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  const struct {
    const std::vector<uint8_t>& data;
    bool matches;
  } kInputs[] = {{text, true}, {runs, true}, {noise, false}};
  for (const auto& in : kInputs) {
    const std::vector<uint8_t> stream = zeti_test::lzhuf_encode(in.data, in.matches);
    expect_same_for_every_cut(stream, in.data, stream.size() / 97 + 1, 30);
  }
}

TEST(LzhDecoder, TheWindowStartsWithBlanksUpTo4035AndWritesAt4036) {
  // Copies of three bytes from the start: one back repeats the blank at 4035; 61 back
  // reads 3975..3977; 4037 back 4095, then 0 and 1 (the ring); 4096 back 4036..4038.
  const uint8_t z = 0, b = ' ';
  const struct {
    unsigned position;
    std::vector<uint8_t> bytes;
  } kCases[] = {
      {0, {b, b, b}}, {60, {b, b, b}}, {4035, {b, b, b}}, {4036, {z, b, b}}, {4095, {z, z, z}}};
  for (const auto& c : kCases) {
    zeti_test::LzhufEncoder e;
    zeti_test::lzhuf_put_symbol(e, 256);  // a copy of three
    zeti_test::lzhuf_put_position(e, c.position);
    EXPECT_EQ(first(lzh(zeti_test::lzhuf_finish(e)), 3), c.bytes) << c.position;
  }
  // A literal goes to 4036: a copy 1 back after it repeats it.
  zeti_test::LzhufEncoder e;
  zeti_test::lzhuf_put_symbol(e, 'q');
  zeti_test::lzhuf_put_symbol(e, 257);  // a copy of four
  zeti_test::lzhuf_put_position(e, 0);
  EXPECT_EQ(first(lzh(zeti_test::lzhuf_finish(e)), 5), std::vector<uint8_t>(5, 'q'));
}

TEST(LzhDecoder, EveryChunkButACallsLastHolds4096) {
  // 65536 zero bytes in one call; then the same stream a byte at a time.
  const std::vector<uint8_t> zeros(65536, 0);
  const std::vector<uint8_t> stream = zeti_test::lzhuf_encode(zeros);
  zeti_test::Collected c;
  auto d = zeti::lzh_create(zeti_test::collect_into(c));
  const uint32_t produced = zeti::lzh_decode(*d, stream.data(), stream.size());
  ASSERT_EQ(produced, c.bytes.size());
  ASSERT_GE(produced, 65536u);
  for (size_t i = 0; i + 1 < c.calls.size(); ++i) EXPECT_EQ(c.calls[i], 4096u) << i;
  EXPECT_EQ(c.calls.back(), produced - 4096 * (c.calls.size() - 1));
  EXPECT_EQ(d->out.total, produced);
}

}  // namespace
