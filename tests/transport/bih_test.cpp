// BIH receive and transmit over byte fixtures, with and without recorded message
// sizes; every case is also fed split at every position.
#include <gtest/gtest.h>

#include "layer2_fixtures.h"

namespace {

using namespace zeti_test;

// `input` is what arrives on the line, `delivered` the blocks expected from it, each with its
// type.
struct BihCase {
  const char* name;
  std::string input;
  std::vector<uint16_t> sizes;  // recorded message sizes; empty: none
  std::vector<QueuedBlock> delivered;
};

std::string run(char c, size_t n) {
  return std::string(n, c);
}

std::vector<BihCase> bih_cases() {
  // A recorded size counts the two header bytes: 5 is the header and "xyz", 3 the header and "Q",
  // and 2 a header with no data. The limit of 126 counts data only, as in 3 + 4 + 119; with flag 1
  // the bytes 1, 0, 0x1F, 0x2F inside it are data and end nothing. What follows a full frame is
  // delivered as type 1.
  return {
      {"text frame ends at the next frame header",
       bytes({1, 0, 0x41, 0x42, 0x43, 4, 0}) + "xyz",
       {},
       {{1, "ABC"}, {4, "xyz"}}},
      {"recorded size cuts the transparent frame",
       bytes({4, 0, 'x', 'y', 'z', 1, 0, 'Q'}),
       {5, 3},
       {{4, "xyz"}, {1, "Q"}}},
      {"transparent frame resynchronises on a text frame and page start",
       bytes({4, 0, 'd', 'a', 't', 1, 0, 0x1F, 0x2F, 0x41}),
       {},
       {{4, "dat"}, {1, bytes({0x1F, 0x2F, 0x41})}}},
      {"resynchronisation on 01 00 1E 0B",
       bytes({8, 0, 'q', 1, 0, 0x1E, 0x0B}),
       {},
       {{8, "q"}, {1, bytes({0x1E, 0x0B})}}},
      {"transparent frame with flag 1 is 126 bytes, header bytes included",
       bytes({4, 1}) + run('a', 3) + bytes({1, 0, 0x1F, 0x2F}) + run('b', 119) + "T",
       {},
       {{4, run('a', 3) + bytes({1, 0, 0x1F, 0x2F}) + run('b', 119)}, {1, "T"}}},
      {"transparent frame without flag ends after 126 bytes",
       bytes({4, 0}) + run('t', 130),
       {},
       {{4, run('t', 126)}, {1, run('t', 4)}}},
      {"page data before a frame stays page data",
       "pre" + bytes({4, 0, 'x', 'y', 1, 0, 0x1F, 0x2F}),
       {},
       {{1, "pre"}, {4, "xy"}, {1, bytes({0x1F, 0x2F})}}},
      {"text frame of 126 bytes, the rest is ground data",
       bytes({2, 0}) + run('p', 128),
       {},
       {{2, run('p', 126)}, {1, "pp"}}},
      {"a size of 2 is an empty frame", bytes({4, 0, 'g'}), {2}, {{1, "g"}}},
  };
}

// The sizes are entered before the first byte is pushed. Each piece is fetched before the next
// arrives, so the state of an unfinished frame has to last between calls.
std::vector<QueuedBlock> feed(const BihCase& c, const std::vector<std::string>& pieces) {
  Layer2Rig rig(zeti::kLayer2Bih);
  for (uint16_t s : c.sizes) zeti::message_ring_put(rig.t->ring, s);
  std::vector<QueuedBlock> all;
  for (const std::string& p : pieces) {
    push_received(*rig.t, p);
    for (auto& b : receive_all(*rig.t)) all.push_back(b);
  }
  return typed_stream(all);
}

TEST(BihReceive, Cases) {
  for (const BihCase& c : bih_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(feed(c, {c.input}), c.delivered);
  }
}

TEST(BihReceive, SplitAtEveryPositionGivesTheSameResult) {
  for (const BihCase& c : bih_cases()) {
    SCOPED_TRACE(c.name);
    // The cut runs from 1 to size - 1, so neither piece is empty.
    for (size_t cut = 1; cut < c.input.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(feed(c, {c.input.substr(0, cut), c.input.substr(cut)}), c.delivered);
    }
    // Feeding single bytes also splits each header and each resynchronisation mark at all of its
    // places at once.
    std::vector<std::string> single;
    for (char ch : c.input) single.emplace_back(1, ch);
    EXPECT_EQ(feed(c, single), c.delivered);
  }
}

TEST(BihReceive, ResetClearsTheRing) {
  Layer2Rig rig(zeti::kLayer2Bih);
  // Puts in a size first, so that the reset has something to clear.
  zeti::message_ring_put(rig.t->ring, 7);
  zeti::line_reset(*rig.t);
  EXPECT_EQ(rig.t->ring.count, 0);
  EXPECT_EQ(rig.t->ring.read_index, 255);
  EXPECT_EQ(rig.t->ring.write_index, 0);
}

TEST(BihTransmit, OneFramePerStepOf126Bytes) {
  Layer2Rig rig(zeti::kLayer2Bih);
  const std::string text = run('k', 200);
  zeti::send_text(*rig.t, reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
  // Steps until nothing is left to send. The 200 characters give frames of 126 and 74, and the
  // header 1, 0 comes on top of the 126.
  while (zeti::layer2_transmit_step(*rig.t)) {
  }
  EXPECT_EQ(queue_contents(rig.t->transmit),
            (std::vector<QueuedBlock>{{1, bytes({1, 0}) + run('k', 126)},
                                      {1, bytes({1, 0}) + run('k', 74)}}));
}

}  // namespace
