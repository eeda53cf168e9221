// The pump and the send operations on a test line: what reaches the decoder and the
// driver, in which order, and what stays queued.
#include <gtest/gtest.h>

#include <cstring>

#include "layer2_fixtures.h"
#include "support/decoder_harness.h"

namespace {

using namespace zeti_test;

// A decoder state that records every byte with the terminal mode it arrived in.
std::string g_seen;
// Each byte leaves two characters, the mode letter and the byte itself, so "abc" in VT100 mode
// reads "vavbvc". The record is file-wide because a state receives only the decoder and the byte;
// a test has to clear it before each use.
void recording_state(zeti::Decoder& d, uint8_t byte) {
  g_seen += d.terminal_mode == zeti::TerminalMode::Vt100 ? 'v' : 'c';
  g_seen += static_cast<char>(byte);
}

// The page is declared before the transport that is given its decoder. Members are destroyed in
// reverse order, so the decoder outlives the transport.
struct PumpRig {
  DecodedPage page = new_page();
  std::unique_ptr<zeti::Transport> t = std::make_unique<zeti::Transport>();
  TestLine line;
  explicit PumpRig(uint8_t layer2 = zeti::kLayer2Nul) {
    test_line_open(*t, line, layer2, &page.d());
  }
  // Puts a block straight into the transmit queue, past the send queue and the layer. The position
  // is set to the number of bytes filled in before the append, and the text must fit in
  // kTransmitBlockSize. The block then belongs to the queue and is not freed here.
  void push_transmit(std::string_view bytes) {
    zeti::LineBlock* b = zeti::block_new(zeti::kTransmitBlockSize);
    std::memcpy(b->data(), bytes.data(), bytes.size());
    b->position = static_cast<uint16_t>(bytes.size());
    zeti::queue_append(t->transmit, b);
  }
  void send(std::string_view s, bool translate) {
    zeti::send_text(*t, reinterpret_cast<const uint8_t*>(s.data()), s.size(), translate);
  }
};

TEST(Pump, AnEmptyReadAddsNoBlockAndClearsDataReady) {
  PumpRig rig;
  rig.line.status |= zeti::kStatusDataReady;  // claims data, has none
  // The flag is copied by hand because this test calls the read step alone, without a pump run
  // before it.
  rig.t->status = rig.line.status;
  EXPECT_EQ(zeti::driver_read_step(*rig.t), 0);
  EXPECT_TRUE(rig.t->received.empty());
  EXPECT_FALSE(rig.t->status & zeti::kStatusDataReady);
  // With the flag cleared the second step does not ask the driver again, which is why the read
  // count stays at 1.
  EXPECT_EQ(zeti::driver_read_step(*rig.t), 0);
  EXPECT_EQ(rig.line.reads, 1);
}

// The first run delivers "abc" and stops in front of the cut byte, which stays queued with the
// rest. While the requested and the current mode differ nothing is decoded, and after the switch
// the cut byte itself is the first to arrive in CEPT mode: the last 'c' in "vavbvcc" is its mode
// letter.
TEST(Pump, Vt100LineSwitchesBackToCeptAtUsAndEot) {
  for (char cut : {'\x1f', '\x04'}) {
    PumpRig rig;
    zeti::Decoder& d = rig.page.d();
    d.terminal_mode = d.requested_mode = zeti::TerminalMode::Vt100;
    d.state = recording_state;
    g_seen.clear();
    rig.line.to_read = std::string("abc") + cut + "xyz";
    zeti::pump_line(*rig.t);
    EXPECT_EQ(g_seen, "vavbvc");
    EXPECT_EQ(d.requested_mode, zeti::TerminalMode::Cept);
    zeti::pump_line(*rig.t);  // the shell has not switched yet: nothing moves
    EXPECT_EQ(g_seen, "vavbvc");
    d.terminal_mode = zeti::TerminalMode::Cept;  // the shell's switch
    zeti::pump_line(*rig.t);
    EXPECT_EQ(g_seen, std::string("vavbvcc") + cut + "cxcycz");
  }
}

// The SUB raises sub_count to 1 and the "B" behind it waits in the presentation queue. Further
// runs leave it there until the count is back at zero, which the test sets by hand.
TEST(Pump, LogReplayHoldsInputWhileASubIsCounted) {
  PumpRig rig;
  rig.t->log_replay = true;
  rig.line.to_read =
      "A\x1a"
      "B";
  zeti::pump_line(*rig.t);
  EXPECT_EQ(rig.page.d().sub_count, 1);
  EXPECT_EQ(row_text(rig.page.d(), 0), "A");
  EXPECT_EQ(queue_contents(rig.t->presentation), (std::vector<QueuedBlock>{{0, "B"}}));
  zeti::pump_line(*rig.t);
  EXPECT_EQ(row_text(rig.page.d(), 0), "A");
  rig.page.d().sub_count = 0;
  zeti::pump_line(*rig.t);
  EXPECT_EQ(row_text(rig.page.d(), 0), "AB");
  EXPECT_TRUE(rig.t->presentation.empty());
}

TEST(Pump, APartlyAcceptedTransmitBlockIsFinishedFirst) {
  PumpRig rig;
  std::string big(2048, 0);
  // The running alphabet makes a lost, repeated or misplaced piece visible in the comparison
  // below.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  rig.push_transmit(big);
  rig.line.accept_max = 100;
  EXPECT_EQ(zeti::driver_write_step(*rig.t), 100);
  // Once the block is queued, its position counts the bytes the driver has taken, and the next
  // write goes on from there.
  ASSERT_EQ(rig.t->transmit.head->position, 100);
  rig.push_transmit("NEW");
  // After the first 100 bytes 1948 remain, which is 20 writes of at most 100, and "NEW" needs one
  // more, so 30 runs leave room even at one write a run.
  for (int i = 0; i < 30; ++i) zeti::pump_line(*rig.t);
  EXPECT_EQ(rig.line.written, big + "NEW");
  EXPECT_TRUE(rig.t->transmit.empty());
}

// A write that takes zero bytes is no error: the block keeps its content and its place for the
// next run.
TEST(Pump, ADriverThatAcceptsNothingKeepsTheBlock) {
  PumpRig rig;
  rig.push_transmit("wait");
  rig.line.accept_max = 0;
  zeti::pump_line(*rig.t);
  zeti::pump_line(*rig.t);
  EXPECT_EQ(queue_contents(rig.t->transmit), (std::vector<QueuedBlock>{{0, "wait"}}));
}

// The line's write callback calls pump_line while the outer run is still inside its own write. The
// nested call may only report the status change; reading, polling and moving blocks are left to
// the outer run, which afterwards still delivers everything in order.
TEST(Pump, ANestedRunMovesNothing) {
  PumpRig rig;
  // The counters hold differences taken around the nested call, so work done by the outer run
  // before or after it does not count.
  struct Probe {
    zeti::Transport* t;
    bool ran = false;
    uint16_t changed = 0;
    size_t received = 0, presentation = 0, send = 0, transmit = 0;
    int reads = 0, polls = 0;
    std::string seen;
  } probe{rig.t.get(), false, 0, 0, 0, 0, 0, 0, 0, {}};
  rig.line.context = &probe;
  rig.line.on_write = [](TestLine& line, std::string_view, void* context) {
    auto& p = *static_cast<Probe*>(context);
    // The outer run writes more than once, and only the first write starts a nested run. The flag
    // is set before the call so that a write from inside could not start another.
    if (p.ran) return;
    p.ran = true;
    line.status ^= zeti::kStatusRing;  // a change the nested run does not poll
    const int reads = line.reads, polls = line.polls;
    const size_t before[4] = {queue_length(p.t->received), queue_length(p.t->presentation),
                              queue_length(p.t->send), queue_length(p.t->transmit)};
    p.changed = zeti::pump_line(*p.t);
    p.reads = line.reads - reads;
    p.polls = line.polls - polls;
    p.received = queue_length(p.t->received) - before[0];
    p.presentation = queue_length(p.t->presentation) - before[1];
    p.send = queue_length(p.t->send) - before[2];
    p.transmit = queue_length(p.t->transmit) - before[3];
  };
  rig.line.to_read = "page";
  rig.send("x", false);
  rig.send("y", false);
  // With the previous status at zero, the reported change equals the whole status, which makes the
  // value returned to the nested call predictable.
  rig.t->previous_status = 0;
  zeti::pump_line(*rig.t);
  ASSERT_TRUE(probe.ran);
  // The callback flipped the ring bit in the line after it had been polled, so flipping it back
  // gives the status the transport still holds.
  EXPECT_EQ(probe.changed, rig.line.status ^ zeti::kStatusRing);  // status vs. the last run
  EXPECT_EQ(probe.reads, 0);
  EXPECT_EQ(probe.polls, 0);
  EXPECT_EQ(probe.received + probe.presentation + probe.send + probe.transmit, 0u);
  EXPECT_EQ(rig.line.written, "xy");
  EXPECT_EQ(row_text(rig.page.d(), 0), "page");
}

// Each queue gets three blocks, so clearing only the head would be noticed. Both ends are checked
// because a queue can have a null head and still keep a stale tail.
TEST(Pump, LineCloseWithAllQueuesFullLeavesThemEmpty) {
  PumpRig rig;
  for (int i = 0; i < 3; ++i) {
    push_received(*rig.t, "rx");
    rig.send("tx", false);
    rig.push_transmit("out");
    zeti::LineBlock* b = zeti::block_new(zeti::kPresentationBlockSize);
    // One byte counts as filled; its value does not matter, as the block is thrown away undecoded.
    b->position = 1;
    zeti::queue_append(rig.t->presentation, b);
  }
  EXPECT_TRUE(zeti::line_close(*rig.t));
  EXPECT_EQ(rig.line.closes, 1);
  for (zeti::BlockQueue* q :
       {&rig.t->received, &rig.t->presentation, &rig.t->send, &rig.t->transmit}) {
    EXPECT_EQ(q->head, nullptr);
    EXPECT_EQ(q->tail, nullptr);
  }
}

// A budget of 0 lets no block be made, and a step that would need one must leave its source as it
// was. The driver is not even read, since the bytes would have nowhere to go, and send_text
// reports 0 bytes accepted.
TEST(Pump, NoMemoryForABlockMovesNothing) {
  PumpRig rig;
  push_received(*rig.t, "held");
  rig.send("out", false);
  rig.line.to_read = "more";
  rig.t->block_budget = 0;
  zeti::pump_line(*rig.t);
  EXPECT_EQ(queue_contents(rig.t->received), (std::vector<QueuedBlock>{{0, "held"}}));
  EXPECT_EQ(queue_contents(rig.t->send), (std::vector<QueuedBlock>{{1, "out"}}));
  EXPECT_TRUE(rig.t->presentation.empty());
  EXPECT_EQ(rig.line.reads, 0);
  EXPECT_EQ(zeti::send_text(*rig.t, reinterpret_cast<const uint8_t*>("z"), 1, false), 0u);
  // A negative budget sets no limit. The next run then delivers the held bytes before the new
  // ones, giving "heldmore", and the refused "z" never appears on the line.
  rig.t->block_budget = -1;
  zeti::pump_line(*rig.t);
  EXPECT_EQ(row_text(rig.page.d(), 0), "heldmore");
  EXPECT_EQ(rig.line.written, "out");
}

// The cache keeps storage only while blocks are in use; after a run that empties the queues, each
// spare slot must be null again.
TEST(Pump, NothingStaysAllocatedOnceTheQueuesRunEmpty) {
  PumpRig rig;
  rig.line.to_read = "abc";
  zeti::pump_line(*rig.t);
  EXPECT_EQ(row_text(rig.page.d(), 0), "abc");
  for (const zeti::LineBlock* spare : rig.t->block_cache.spare) EXPECT_EQ(spare, nullptr);
}

// Follows one piece of storage through the cache. Appending a partly filled block moves its
// content into a smaller one and keeps the large storage as the spare, which the next request for
// that size gets back with its link, position, limit and type reset.
TEST(BlockCache, AQueuedBlockLeavesItsStorageToTheNextBlock) {
  zeti::BlockCache cache;
  zeti::BlockQueue q;
  // A null budget means that the request is not counted.
  zeti::LineBlock* const full = zeti::block_new(zeti::kPresentationBlockSize, nullptr, &cache);
  std::memcpy(full->data(), "abc", 3);
  full->position = 3;
  full->type = zeti::kBlockTransparent;
  // The return value is the number of bytes queued; an empty block gives 0 and adds nothing to the
  // queue.
  EXPECT_EQ(zeti::queue_append(q, full, &cache), 3);
  EXPECT_EQ(queue_contents(q), (std::vector<QueuedBlock>{{zeti::kBlockTransparent, "abc"}}));
  EXPECT_NE(q.head, full);  // the content moved into storage of its size
  // The spare is the next block, fresh, and still counts against the budget.
  int32_t budget = 1;
  zeti::LineBlock* const again = zeti::block_new(zeti::kPresentationBlockSize, &budget, &cache);
  EXPECT_EQ(again, full);
  EXPECT_EQ(budget, 0);
  EXPECT_EQ(again->next, nullptr);
  EXPECT_EQ(again->position, 0);
  EXPECT_EQ(again->limit, zeti::kPresentationBlockSize);
  EXPECT_EQ(again->type, zeti::kBlockLineData);
  // The budget of 1 was used up by the reused spare, so the next request fails.
  EXPECT_EQ(zeti::block_new(zeti::kPresentationBlockSize, &budget, &cache), nullptr);
  // A block that stayed empty becomes the spare again.
  EXPECT_EQ(zeti::queue_append(q, again, &cache), 0);
  EXPECT_EQ(queue_contents(q).size(), 1u);
  zeti::LineBlock* const third = zeti::block_new(zeti::kPresentationBlockSize, nullptr, &cache);
  EXPECT_EQ(third, full);
  // Ownership is split at the end: the block taken out last belongs to the test, the queue owns
  // the block with "abc", and the cache owns what it still holds. Each is released on its own.
  zeti::block_free(third);
  zeti::queue_clear(q);
  zeti::cache_clear(cache);
}

TEST(Pump, ThePlainCopyNeverOverfillsAPresentationBlock) {
  PumpRig rig;
  std::string big(10000, 'q');
  // Two marked neighbours at offsets 4095 and 4096 make a byte lost, doubled or swapped there
  // stand out among the equal ones.
  big[4095] = 'A';
  big[4096] = 'B';
  push_received(*rig.t, big);
  size_t steps = 0;
  std::string out;
  // Only the receive step runs, so the decoder takes nothing and the presentation queue still
  // holds the whole copy when the pieces are joined.
  while (!rig.t->received.empty()) {
    EXPECT_LE(zeti::layer2_receive_step(*rig.t), zeti::kPresentationBlockSize);
    ++steps;
  }
  for (const QueuedBlock& b : queue_contents(rig.t->presentation)) out += b.data;
  EXPECT_EQ(steps, 3u);
  EXPECT_EQ(out, big);
}

// The line reports open_result as its layer. The mode text joins the terminal kind, chosen by
// datexj, with the layer's name; a failed open leaves it empty even though datexj is 1. The layer
// found is also written back to the settings.
TEST(LineOpen, ModeTextAndLayer) {
  struct Case {
    uint8_t layer;
    uint8_t datexj;
    const char* text;
  } cases[] = {{zeti::kLayer2Bih, 1, "CEPT BIH"},
               {zeti::kLayer2Ly2, 1, "CEPT LY2"},
               {zeti::kLayer2Nul, 0, "VT100 NUL"},
               {zeti::kLayer2None, 1, ""}};
  for (const Case& c : cases) {
    zeti::Transport t;
    TestLine line;
    zeti::transport_init(t, nullptr);
    test_line_install(t, line);
    line.open_result = c.layer;
    t.settings.line.datexj = c.datexj;
    EXPECT_EQ(zeti::line_open(t), c.layer);
    EXPECT_EQ(t.mode_text, c.text);
    EXPECT_EQ(t.settings.line.layer2, c.layer);
  }
}

// The value returned counts queued bytes, not characters given: one a-umlaut returns 2 when
// translated, and "$+" returns 3. The national letters depend on VT100 mode and vt100_national and
// are replaced even with translate false.
TEST(Send, TextTranslationAndVt100Keys) {
  struct Case {
    const char* name;
    std::string text;
    bool translate;
    bool vt100;
    bool national;
    std::string queued;
  } cases[] = {
      {"a-umlaut translated", "\xe4", true, false, false, bytes({0xC8, 0x61})},
      {"a-umlaut untranslated", "\xe4", false, false, false, "\xe4"},
      {"dollar and plus translated", "$+", true, false, false, bytes({0xA4, 0x02, 0x2B})},
      {"caron and cedilla", "\x8a\xe7", true, false, false, bytes({0xC6, 0x53, 0xCB, 0x63})},
      {"VT100 function keys", bytes({0x13, 0x1A, 0x1C, 'x'}), true, true, false,
       bytes({0x03, 0x0D, 0x18, 'x'})},
      {"VT100 national letters", bytes({0x84, 0x94, 0x81, 0xE1, 0x8E}), false, true, true, "{|}~["},
      {"VT100 without the national variant", bytes({0x84}), false, true, false, "\x84"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpRig rig;
    zeti::Decoder& d = rig.page.d();
    // Both modes are set alike so that no switch is pending.
    d.terminal_mode = d.requested_mode =
        c.vt100 ? zeti::TerminalMode::Vt100 : zeti::TerminalMode::Cept;
    rig.t->vt100_national = c.national;
    EXPECT_EQ(zeti::send_text(*rig.t, reinterpret_cast<const uint8_t*>(c.text.data()),
                              c.text.size(), c.translate),
              c.queued.size());
    EXPECT_EQ(queue_contents(rig.t->send), (std::vector<QueuedBlock>{{1, c.queued}}));
  }
}

// Each character becomes two bytes: 256 of them fill the first block with 512 bytes and the other
// 44 make 88. The raw text is not translated, so it counts 300.
TEST(Send, LongTextsFillSeveralBlocksAndNeverOverflowOne) {
  PumpRig rig;
  std::string text(300, '\xe4');  // 600 bytes once translated
  EXPECT_EQ(
      zeti::send_text(*rig.t, reinterpret_cast<const uint8_t*>(text.data()), text.size(), true),
      600u);
  std::vector<QueuedBlock> q = queue_contents(rig.t->send);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].data.size(), 512u);
  EXPECT_EQ(q[1].data.size(), 88u);
  EXPECT_EQ(zeti::send_raw(*rig.t, reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            300u);
}

// The rig's line starts online, so the byte waits in the send queue for a pump run; the key is
// still translated, 0x1C to 0x18.
TEST(Send, ByteOnlineIsQueuedAndTranslatedForVt100) {
  PumpRig rig;
  zeti::Decoder& d = rig.page.d();
  d.terminal_mode = d.requested_mode = zeti::TerminalMode::Vt100;
  zeti::send_byte(*rig.t, 0x1C);
  EXPECT_EQ(queue_contents(rig.t->send), (std::vector<QueuedBlock>{{1, "\x18"}}));
  EXPECT_EQ(rig.line.written, "");
}

TEST(Send, ByteOfflineGoesStraightToTheDriver) {
  PumpRig rig;
  // DCD is missing from this status, and that makes the line count as offline.
  rig.t->status = zeti::kStatusIdle | zeti::kStatusDsr;  // offline
  rig.send("queued", false);
  rig.push_transmit("waiting");
  // The byte overtakes both queues: it is on the line at once while the two waiting blocks stay
  // where they are.
  EXPECT_EQ(zeti::send_byte(*rig.t, 'A'), 1);
  EXPECT_EQ(rig.line.written, "A");
  EXPECT_EQ(queue_length(rig.t->send), 1u);
  EXPECT_EQ(queue_length(rig.t->transmit), 1u);
}

// Although the layer is LY2, 0x10 goes out alone, neither doubled nor framed, and without a pump
// run by the test.
TEST(Send, ByteFlushLeavesAtOnce) {
  PumpRig rig(zeti::kLayer2Ly2);
  zeti::send_byte_flush(*rig.t, 0x10);
  EXPECT_EQ(rig.line.written, "\x10");
  EXPECT_TRUE(rig.t->send.empty());
  EXPECT_TRUE(rig.t->transmit.empty());
}

// Reading the count sets it back to zero, so a caller who wants a total has to add up the samples.
TEST(Send, ReceivedByteCountIsSampledAndCleared) {
  PumpRig rig;
  rig.line.to_read = "12345";
  zeti::pump_line(*rig.t);
  EXPECT_EQ(zeti::received_byte_count(*rig.t), 5u);
  EXPECT_EQ(zeti::received_byte_count(*rig.t), 0u);
}

}  // namespace
