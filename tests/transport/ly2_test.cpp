// LY2 receive and transmit over byte fixtures: the blocks delivered, their types and
// what the terminal answered. Every case is also fed split at every position.
#include <gtest/gtest.h>

#include "layer2_fixtures.h"

namespace {

using zeti_test::bytes;
using zeti_test::Layer2Rig;
using zeti_test::QueuedBlock;
using namespace zeti_test;

// A row's delivered list is compared after typed_stream has joined neighbouring blocks of one
// type: three blocks "AB", "CD", "EF" appear as one {1, "ABCDEF"}, while {2, "msg"} and {1, "z"}
// stay apart.
struct Ly2Case {
  const char* name;
  std::string input;
  std::vector<QueuedBlock> delivered;  // as typed_stream
  std::string answered;                // what the line received from the terminal
};

// The digit is the character '0' or '1' after DLE, not the values 0 and 1.
std::string ack(char c) {
  return std::string{DLE, c};
}

// Every row starts on a fresh rig, so the first good block is answered DLE 1 and the expected
// answers count on from there. A NAK does not advance the alternation: after a bad block and ENQ
// the next good one still gets DLE 1.
std::vector<Ly2Case> ly2_cases() {
  const std::string ab = "AB";
  // The CRC of a block continued after BEL runs over its text and the closing ETX, and over an STX
  // only if one was sent again. In that row the literal is broken after "\x02" because C is a hex
  // digit and would otherwise be read as part of the escape.
  return {
      {"good block answered DLE 1", ly2_block(ab), {{1, "AB"}}, ack('1')},
      {"acknowledgement alternates",
       ly2_block("AB") + ly2_block("CD") + ly2_block("EF"),
       {{1, "ABCDEF"}},
       ack('1') + ack('0') + ack('1')},
      {"ETB answered like ETX",
       ly2_block("AB", ETB) + ly2_block("C"),
       {{1, "ABC"}},
       ack('1') + ack('0')},
      {"transparent block holds DLE once",
       ly2_transparent(bytes({0x41, 0x10, 0x42, 0x03})),
       {{4, bytes({0x41, 0x10, 0x42, 0x03})}},
       ack('1')},
      {"bad CRC answered NAK, nothing delivered", ly2_bad_block("AB"), {}, bytes({NAK})},
      {"ENQ after an error: NAK and reset, then a good block",
       ly2_bad_block("AB") + bytes({ENQ}) + ly2_block("AB"),
       {{1, "AB"}},
       bytes({NAK, NAK}) + ack('1')},
      {"ENQ without error answered 0x00", bytes({ENQ}), {}, bytes({0x00})},
      {"DLE ENQ repeats the last acknowledgement",
       ly2_block("A") + bytes({DLE, ENQ}),
       {{1, "A"}},
       ack('1') + ack('1')},
      {"centre's DLE 0 toggles, DLE ENQ then answers DLE 1",
       bytes({DLE, '0', DLE, ENQ}),
       {},
       ack('1')},
      {"centre's other acknowledgement changes nothing", bytes({DLE, '1', DLE, ENQ}), {}, ack('0')},
      {"text outside blocks, one byte a block", "xy", {{1, "xy"}}, ""},
      {"BEL answered ACK, next block continues without STX",
       ly2_block("AB", BEL) + "CD" + bytes({ETX}) + crc_bytes(crc_of("CD\x03")),
       {{1, "ABCD"}},
       bytes({ACK}) + ack('1')},
      {"an STX after BEL is covered by the CRC",
       ly2_block("AB", BEL) + bytes({STX}) + "C" + bytes({ETX}) +
           crc_bytes(crc_of("\x02"
                            "C\x03")),
       {{1, "ABC"}},
       bytes({ACK}) + ack('1')},
      {"SOH message up to ETX",
       bytes({SOH}) + "msg" + bytes({ETX}) + "z",
       {{2, "msg"}, {1, "z"}},
       ""},
      {"EOT resets the alternation",
       ly2_block("A") + bytes({EOT}) + ly2_block("B"),
       {{1, "AB"}},
       ack('1') + ack('1')},
      {"NAK from the centre changes nothing", bytes({NAK}) + ly2_block("A"), {{1, "A"}}, ack('1')},
      {"doubled DLE between blocks is text",
       bytes({DLE, DLE}) + ly2_block("A"),
       {{1, bytes({DLE}) + "A"}},
       ack('1')},
      {"a block longer than the buffer is refused",
       ly2_block(std::string(5000, 'x')),
       {},
       bytes({NAK})},
  };
}

struct Fed {
  std::vector<QueuedBlock> delivered;
  std::string answered;
};

// A new rig is built for each call, and the receive side is drained after each piece, so whatever
// the receiver has to remember across a cut must live in the transport. The blocks are joined only
// at the end, because a cut may divide the text into blocks differently without changing the
// result.
Fed feed(const std::vector<std::string>& pieces) {
  Layer2Rig rig(zeti::kLayer2Ly2);
  std::vector<QueuedBlock> all;
  for (const std::string& p : pieces) {
    push_received(*rig.t, p);
    for (auto& b : receive_all(*rig.t)) all.push_back(b);
  }
  return {typed_stream(all), rig.line.written};
}

TEST(Ly2Receive, Cases) {
  for (const Ly2Case& c : ly2_cases()) {
    SCOPED_TRACE(c.name);
    Fed whole = feed({c.input});
    EXPECT_EQ(whole.delivered, c.delivered);
    EXPECT_EQ(whole.answered, c.answered);
  }
}

TEST(Ly2Receive, SplitAtEveryPositionGivesTheSameResult) {
  for (const Ly2Case& c : ly2_cases()) {
    // The row with 5000 characters is left out here, since it would need a whole feed for each of
    // its more than 5000 cuts.
    if (c.input.size() > 200) continue;
    SCOPED_TRACE(c.name);
    Fed whole = feed({c.input});
    // Cuts run from 1 to size - 1, so neither piece is empty. An input of one byte, such as the
    // lone ENQ, gets no cut and is covered by the pass below only.
    for (size_t cut = 1; cut < c.input.size(); ++cut) {
      SCOPED_TRACE(cut);
      Fed split = feed({c.input.substr(0, cut), c.input.substr(cut)});
      EXPECT_EQ(split.delivered, whole.delivered);
      EXPECT_EQ(split.answered, whole.answered);
    }
    std::vector<std::string> single;
    // The count-and-character constructor is used so that a NUL byte also becomes a piece of
    // length one.
    for (char ch : c.input) single.emplace_back(1, ch);
    Fed one = feed(single);
    EXPECT_EQ(one.delivered, whole.delivered);
    EXPECT_EQ(one.answered, whole.answered);
  }
}

// The blocks are compared without typed_stream here, because joining them would hide where one
// ends and the next begins.
TEST(Ly2Receive, TextOutsideBlocksComesOneBytePerBlock) {
  Layer2Rig rig(zeti::kLayer2Ly2);
  push_received(*rig.t, "abc");
  std::vector<QueuedBlock> blocks = receive_all(*rig.t);
  EXPECT_EQ(blocks, (std::vector<QueuedBlock>{{1, "a"}, {1, "b"}, {1, "c"}}));
}

TEST(Ly2Transmit, TextUnchangedRawFramedInPiecesOf32) {
  Layer2Rig rig(zeti::kLayer2Ly2);
  const std::string text(40, 't');
  zeti::send_text(*rig.t, reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
  zeti::send_raw(*rig.t, reinterpret_cast<const uint8_t*>("RAW"), 3);
  // Only the layer's own step is run until it returns zero. The driver is never called, so the
  // framed blocks stay in the transmit queue: 40 characters give 32 and 8, and the raw bytes
  // follow in order between SOH and ETX.
  while (zeti::layer2_transmit_step(*rig.t)) {
  }
  EXPECT_EQ(queue_contents(rig.t->transmit),
            (std::vector<QueuedBlock>{{1, std::string(32, 't')},
                                      {1, std::string(8, 't')},
                                      {2, bytes({SOH}) + "RAW" + bytes({ETX})}}));
}

}  // namespace
