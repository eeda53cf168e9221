// The ISDN driver against the simulated exchange: the modem emulation, the messages
// of a call byte for byte, data both ways with the message size ring, the local and
// the remote disconnect, refused calls and failed steps with their info texts, the
// repetition of a refused request, the registration marker and the messages of open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "transport/capi_exchange.h"
#include "transport/transport.h"

namespace {

using zeti::CapiMessage;

// The far end: takes calls (or refuses them with `cause`) and keeps what it gets.
struct Peer final : zeti::CapiPeer {
  // Handed back by answer: 0 lets the call through, while 0x34bb makes the driver show "Info
  // 0x34bb" with "Besetzt".
  uint16_t cause = 0;
  std::string number;
  std::vector<std::string> frames;
  int connects = 0, disconnects = 0;
  // The number is kept before the cause is returned, so a refused call leaves it here too.
  uint16_t answer(zeti::CapiExchange&, const std::string& n) override {
    number = n;
    return cause;
  }
  void connected(zeti::CapiExchange&) override { ++connects; }
  void received(zeti::CapiExchange&, const uint8_t* d, size_t n) override {
    frames.emplace_back(d, d + n);
  }
  void disconnected(zeti::CapiExchange&) override { ++disconnects; }
};

// Takes ints so that character codes and plain numbers can stand in one list; each is cut to its
// low byte.
CapiMessage bytes(std::initializer_list<int> v) {
  CapiMessage m;
  for (int b : v) m.push_back(static_cast<uint8_t>(b));
  return m;
}

// Byte 4 of a message is the command and byte 5 the subcommand: 02 00 gives CONNECT_REQ, 02 03
// CONNECT_RESP. The message must have at least these six bytes.
std::string command_name(const CapiMessage& m) {
  return std::string(zeti::capi_command_name(m[4])) + "_" + zeti::capi_subcommand_name(m[5]);
}

// The transport holds bare pointers to exchange and boxes, and the exchange one to peer, so all of
// them live in one object and the line is closed before any of them goes.
struct IsdnLine {
  zeti_test::TempDir home;
  zeti::Transport t;
  zeti::CapiExchange exchange;
  Peer peer;
  zeti_test::TestDialogHost boxes;
  std::string text;  // everything read so far

  // Wires the parts together but leaves the line closed, so that a test can still change the CAPI
  // settings, the memory limit or the binding before line_open.
  IsdnLine() {
    zeti::transport_init(t, nullptr);
    t.home = home.path();
    t.settings.line.driver = zeti::kDriverIsdnCapi;
    t.isdn.api.binding = &exchange;
    t.isdn.boxes = &boxes;
    exchange.peer = &peer;
  }
  // Runs while the members still exist, so the driver can send its last messages to the exchange.
  // After a test that closed the line itself this is a second close.
  ~IsdnLine() { zeti::line_close(t); }

  zeti::IsdnCapi& c() { return t.isdn; }
  // Calls the driver directly instead of pumping the transport, so no received byte is taken out
  // of the driver before a test reads it.
  void poll(int n = 1) {
    for (int i = 0; i < n; ++i) zeti::kIsdnCapiDriver.poll_status(t, &t.isdn);
  }
  // Returns how many bytes the driver took, which can be fewer than offered: with a B3DATALENGTH
  // of 130 a write of 200 gives 130. The text must fit the 2048-byte block.
  uint16_t write(std::string_view s) {
    zeti::LineBlock* b = zeti::block_new(2048);
    std::memcpy(b->data(), s.data(), s.size());
    b->limit = static_cast<uint16_t>(s.size());
    const uint16_t n = zeti::kIsdnCapiDriver.write(t, &t.isdn, *b);
    zeti::block_free(b);
    return n;
  }
  // The room is the size of the block the driver may fill, and the block's position afterwards
  // tells how much it did fill. The result is this one read; text collects all reads of the test.
  std::string read(uint16_t room = 32768) {
    zeti::LineBlock* b = zeti::block_new(room);
    zeti::kIsdnCapiDriver.read(t, &t.isdn, *b);
    std::string got(reinterpret_cast<const char*>(b->data()), b->position);
    zeti::block_free(b);
    text += got;
    return got;
  }
  // The commands put by the driver since `from`, as "CONNECT_REQ" ...
  std::vector<std::string> put_names(size_t from = 0) const {
    // Tests take put_log.size() before a step and pass it as from, so that only the messages of
    // that step are compared.
    std::vector<std::string> names;
    for (size_t i = from; i < exchange.put_log.size(); ++i)
      names.push_back(command_name(exchange.put_log[i]));
    return names;
  }
  // Gives the first message of that name, or nullptr if none was put. The pointer leads into
  // put_log and is no copy, so use it before more messages are put.
  const CapiMessage* put(const char* name) const {
    for (const CapiMessage& m : exchange.put_log)
      if (command_name(m) == name) return &m;
    return nullptr;
  }
  // One poll brings the whole call up, because the exchange answers at once unless hold is set.
  // The read then takes echo and CONNECT away, so a later read shows only what follows; both
  // remain in text.
  void dial(std::string_view command = "ATD01910\r") {
    write(command);
    poll();
    read();
  }
};

TEST(IsdnCapiModem, CommandLinesAreEchoedAndAnsweredLikeAModem) {
  struct Case {
    const char* what;
    std::string written;
    // Starts with the echo exactly as typed, control characters included, though the command is
    // judged after editing: "AX\bT" loses its X and counts as AT, "XX\fAT" keeps only AT. An empty
    // line gets its echo and no verdict.
    std::string answer;
  } cases[] = {
      {"AT and Z", "ATZ\r", "ATZ\r\nOK\r\n"},
      {"small letters", "atz\r", "atz\r\nOK\r\n"},
      {"no AT", "HELLO\r", "HELLO\r\nERROR\r\n"},
      {"a backspace", "AX\bT\r", "AX\bT\r\nOK\r\n"},
      {"a form feed clears", "XX\fAT\r", "XX\fAT\r\nOK\r\n"},
      {"blanks are dropped", "A T&F\r", "A T&F\r\nOK\r\n"},
      {"an empty line", "\r", "\r"},
  };
  for (const Case& k : cases) {
    IsdnLine line;
    ASSERT_EQ(zeti::line_open(line.t), zeti::kLayer2Bih) << k.what;
    EXPECT_EQ(line.write(k.written), k.written.size()) << k.what;
    line.poll();
    EXPECT_TRUE(line.t.status & zeti::kStatusDataReady) << k.what;
    EXPECT_EQ(line.read(), k.answer) << k.what;
    EXPECT_FALSE(line.t.status & zeti::kStatusDataReady) << k.what;
    // Modem commands other than a dial are answered by the driver alone; nothing may reach the
    // exchange.
    EXPECT_TRUE(line.exchange.put_log.empty()) << k.what;
  }
}

TEST(IsdnCapiModem, ModemTextsArriveInTheCodesOfTheSendTable) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.write("AT+\r");  // '+' goes out as 02 2B
  line.poll();
  EXPECT_EQ(line.read(), "AT\x02+\r\nOK\r\n");
}

// A whole outgoing call: every message in its order and the requests byte for byte.
TEST(IsdnCapiCall, TheOutgoingCallPutsItsScriptByteForByte) {
  IsdnLine line;
  ASSERT_EQ(zeti::line_open(line.t), zeti::kLayer2Bih);
  const uint16_t app = line.c().application;
  ASSERT_EQ(app, 1);
  // An open line without a call shows DSR but not DCD; DCD follows only when the call is up.
  EXPECT_EQ(line.t.status & (zeti::kStatusDsr | zeti::kStatusDcd), zeti::kStatusDsr);
  line.write("ATD 01 23\r");
  EXPECT_EQ(line.read(), "ATD 01 23\r") << "the echo; the call is under way";
  // This single poll runs the script to its end: each confirmation or indication from the exchange
  // lets the driver put its next message, until CONNECT_B3_ACTIVE_RESP.
  line.poll();
  EXPECT_EQ(line.peer.number, "0123");
  EXPECT_EQ(line.put_names(),
            (std::vector<std::string>{"CONNECT_REQ", "CONNECT_ACTIVE_RESP",
                                      "SELECT_B2_PROTOCOL_REQ", "SELECT_B3_PROTOCOL_REQ",
                                      "CONNECT_B3_REQ", "CONNECT_B3_ACTIVE_RESP"}));
  std::vector<std::string> got;
  for (const CapiMessage& m : line.exchange.delivered_log) got.push_back(command_name(m));
  EXPECT_EQ(got, (std::vector<std::string>{"CONNECT_CONF", "CONNECT_ACTIVE_IND",
                                           "SELECT_B2_PROTOCOL_CONF", "SELECT_B3_PROTOCOL_CONF",
                                           "CONNECT_B3_CONF", "CONNECT_B3_ACTIVE_IND"}));
  // Words are stored low byte first. Eight bytes open a message: length, application, command,
  // subcommand and message number. CONNECT_REQ has 15 more, hence 23. The driver numbers its own
  // requests 1 to 4; responses take no number of their own.
  const auto& p = line.exchange.put_log;
  const auto& d = line.exchange.delivered_log;
  // CONNECT_REQ: controller, B channel 0x83, info mask, service 5, additional 0,
  // EAZ '1', then the called number 05 81 '0' '1' '2' '3'.
  EXPECT_EQ(p[0], bytes({23, 0, app, 0, 0x02, 0x00, 1,    0,   0,   0x83, 0,  0,
                         0,  0, 5,   0, '1',  5,    0x81, '0', '1', '2',  '3'}));
  // The responses carry the indication's message number and PLCI or NCCI.
  EXPECT_EQ(p[1], bytes({10, 0, app, 0, 0x03, 0x03, d[1][6], d[1][7], 0x01, 0x01}));
  // PLCI 0x0101 stands in bytes 8 and 9, the protocol number in byte 10. With untouched settings
  // that is 5 for B2 here and 1 for B3 in the next request.
  EXPECT_EQ(p[2], bytes({12, 0, app, 0, 0x40, 0x00, 2, 0, 0x01, 0x01, 5, 0}));
  EXPECT_EQ(p[3], bytes({12, 0, app, 0, 0x80, 0x00, 3, 0, 0x01, 0x01, 1, 0}));
  EXPECT_EQ(p[4], bytes({11, 0, app, 0, 0x82, 0x00, 4, 0, 0x01, 0x01, 0}));
  // From here the NCCI replaces the PLCI in bytes 8 and 9: 0x0201 is written as 01 02.
  EXPECT_EQ(p[5], bytes({10, 0, app, 0, 0x83, 0x03, d[5][6], d[5][7], 0x01, 0x02}));
  EXPECT_TRUE(line.c().online);
  EXPECT_EQ(line.c().plci, 0x0101);
  EXPECT_EQ(line.c().ncci, 0x0201);
  EXPECT_TRUE(line.t.status & zeti::kStatusDcd);
  EXPECT_EQ(line.read(), "\nCONNECT\r\n");
  EXPECT_EQ(line.peer.connects, 1);
}

TEST(IsdnCapiCall, TheSettingsGoIntoTheRequests) {
  IsdnLine line;
  zeti::IsdnCapiSettings& s = line.t.settings.capi;
  s.b_channel = 0x81;
  // The mask fills the four bytes from 10 to 13 of CONNECT_REQ; these two flags together give 0x11
  // in the first of them.
  s.info_mask = zeti::kCapiMaskCharging | zeti::kCapiMaskCause;
  s.service = 15;
  s.serviceadd = 2;
  s.source_eaz = '7';
  s.b2protocol = 2;
  s.b3protocol = 4;
  ASSERT_TRUE(zeti::line_open(line.t));
  // The T after ATD is not dialled. The number part is therefore 02 81 '9': a length of 2, the
  // byte 0x81 and one digit. That 0x81 has nothing to do with the b_channel value, which stands in
  // byte 9.
  line.dial("ATDT9\r");
  const CapiMessage* connect = line.put("CONNECT_REQ");
  ASSERT_TRUE(connect);
  EXPECT_EQ(*connect, bytes({20,   0, 1, 0, 0x02, 0x00, 1,   0, 0,    0x81,
                             0x11, 0, 0, 0, 15,   2,    '7', 2, 0x81, '9'}));
  EXPECT_EQ((*line.put("SELECT_B2_PROTOCOL_REQ"))[10], 2);
  EXPECT_EQ((*line.put("SELECT_B3_PROTOCOL_REQ"))[10], 4);
}

TEST(IsdnCapiData, DataGoesBothWaysAndEachMessageSizeReachesTheRing) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  ASSERT_TRUE(line.c().online);
  line.read();
  // A 40-byte frame from the centre: its size in the ring, answered with its block.
  std::string frame = "\x01";
  // Appended on its own, because a string built from a literal would end at the zero byte. With
  // the 38 letters the frame has 1 + 1 + 38 = 40 bytes.
  frame += '\0';
  frame += std::string(38, 'x');
  const size_t before = line.exchange.put_log.size();
  line.exchange.send(frame);
  line.poll();
  ASSERT_EQ(line.t.ring.count, 1);
  // The write index already points to the next free entry, so the newest size is one before it.
  // Adding 255 and masking steps back within 256 entries: index 0 leads to entry 255.
  EXPECT_EQ(line.t.ring.sizes[(line.t.ring.write_index + 255) & 0xFF], 40);
  const CapiMessage& ind = line.exchange.delivered_log.back();
  ASSERT_EQ(command_name(ind), "DATA_B3_IND");
  // Bytes 10 and 11 of a data indication hold the length of the data, which itself lies outside
  // the message.
  EXPECT_EQ(zeti::capi_word(ind.data(), 10), 40);
  ASSERT_EQ(line.put_names(before), std::vector<std::string>{"DATA_B3_RESP"});
  // The last byte returns the block number from byte 16 of the indication, and message number and
  // NCCI are repeated from it as well.
  EXPECT_EQ(line.exchange.put_log.back(),
            bytes({11, 0, 1, 0, 0x86, 0x03, ind[6], ind[7], 0x01, 0x02, ind[16]}));
  EXPECT_EQ(line.read(), frame);
  // The terminal's frame: one DATA_B3_REQ from a send slot, busy until confirmed.
  line.exchange.hold = true;
  // The explicit length of 5 keeps the zero byte. The literal is split because a, b and c are hex
  // digits and would otherwise be read as part of the escape \x00.
  ASSERT_EQ(line.write(std::string("\x01\x00"
                                   "abc",
                                   5)),
            5);
  const CapiMessage& req = line.exchange.put_log.back();
  ASSERT_EQ(command_name(req), "DATA_B3_REQ");
  EXPECT_EQ(CapiMessage(req.begin(), req.begin() + 12),
            bytes({19, 0, 1, 0, 0x86, 0x00, req[6], req[7], 0x01, 0x02, 5, 0}));
  // The request carries only the address of the slot, not the text, so the slot must stay
  // unchanged until the exchange confirms it.
  EXPECT_EQ(zeti::capi_dword(req.data(), 12), line.c().slot_address[0]);
  EXPECT_EQ(CapiMessage(req.begin() + 16, req.end()), bytes({0, 0, 0})) << "slot 0, flags 0";
  // The frame is already at the far end although hold is on: hold keeps back the messages to the
  // driver, not the data sent.
  EXPECT_EQ(line.peer.frames.back(), std::string("\x01\x00"
                                                 "abc",
                                                 5));
  line.poll();
  // Two status bits tell how full the sender is: 0x6000 with nothing waiting, 0x2000 with one
  // block, 0 with more. The driver renews them in poll_status, hence the poll before each check.
  EXPECT_EQ(line.t.status & 0x6000, 0x2000) << "one block waits for its confirmation";
  line.write("second");
  line.poll();
  EXPECT_EQ(line.t.status & 0x6000, 0) << "more than one waits";
  line.exchange.hold = false;
  line.poll();
  EXPECT_EQ(line.t.status & 0x6000, 0x6000);
  EXPECT_TRUE(line.c().unconfirmed.empty());
  // Confirmation has to clear both records, the list of unconfirmed blocks and the mark of the
  // slot; a slot left marked would be lost for later writes.
  EXPECT_EQ(std::count(line.c().slot_used.begin(), line.c().slot_used.end(), 1), 0);
}

TEST(IsdnCapiData, WritesWaitForAFreeSlotAndTakeOneBlockAtATime) {
  IsdnLine line;
  // Here the number of messages is also the number of send slots, so two unconfirmed writes use
  // them up.
  line.t.settings.capi.messages = 2;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  line.exchange.hold = true;
  // The other 70 bytes are not kept by the driver; the caller has to offer them again. This write
  // takes the first slot and "b" the second.
  EXPECT_EQ(line.write(std::string(200, 'a')), 130) << "B3DATALENGTH per message";
  EXPECT_EQ(line.write("b"), 1);
  EXPECT_EQ(line.write("c"), 0) << "both slots wait for their confirmation";
  line.exchange.hold = false;
  line.poll();
  EXPECT_EQ(line.write("c"), 1);
}

TEST(IsdnCapiData, AReceivedMessageThatDoesNotFitWaitsForTheNextRead) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  line.read();
  line.exchange.send("first");
  line.exchange.send("second");
  line.poll();
  // After the 5 bytes of "first" only 3 of the 8 are free, too few for the 6 of "second". A
  // message is not split, so it stays whole in the driver and the data-ready bit stays on.
  EXPECT_EQ(line.read(8), "first");
  EXPECT_TRUE(line.t.status & zeti::kStatusDataReady);
  EXPECT_EQ(line.read(8), "second");
  EXPECT_FALSE(line.t.status & zeti::kStatusDataReady);
}

TEST(IsdnCapiData, ManyMessagesPassWithFewBlocks) {
  IsdnLine line;
  // Set below the number of messages sent, so a block must be given back and used again before the
  // third can pass.
  line.t.settings.capi.b3datablocks = 2;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  // Each indication is answered at once, so all three pass in one poll.
  for (const char* s : {"a", "b", "c"}) line.exchange.send(s);
  line.poll();
  line.read();
  EXPECT_NE(line.text.find("abc"), std::string::npos);
}

TEST(IsdnCapiDisconnect, TheLocalDisconnectRunsItsScript) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  const size_t before = line.exchange.put_log.size();
  // Hanging up starts the script and the poll carries it on. The B3 connection goes down first,
  // then the call beneath it.
  ASSERT_TRUE(zeti::line_hang_up(line.t));
  line.poll();
  EXPECT_EQ(line.put_names(before),
            (std::vector<std::string>{"DISCONNECT_B3_REQ", "DISCONNECT_B3_RESP", "DISCONNECT_REQ",
                                      "DISCONNECT_RESP"}));
  const auto& p = line.exchange.put_log;
  // Command 0x84 names the NCCI 0x0201, while the DISCONNECT_REQ two messages later names the PLCI
  // 0x0101. The message number is copied from the message itself, as only the other bytes matter
  // here.
  EXPECT_EQ(p[before], bytes({11, 0, 1, 0, 0x84, 0x00, p[before][6], 0, 0x01, 0x02, 0}));
  EXPECT_EQ(p[before + 2], bytes({11, 0, 1, 0, 0x04, 0x00, p[before + 2][6], 0, 0x01, 0x01, 0}));
  EXPECT_EQ(p[before + 3][0], 10);
  EXPECT_FALSE(line.c().online);
  EXPECT_FALSE(line.t.status & zeti::kStatusDcd);
  // DSR stays on because the line is still open and registered; only the call has ended.
  EXPECT_TRUE(line.t.status & zeti::kStatusDsr);
  EXPECT_EQ(line.read(), "\rNO CARRIER\r\n");
  EXPECT_EQ(line.exchange.plci, 0);
  EXPECT_EQ(line.peer.disconnects, 1);
  // Offline again: the modem answers, and a second call works.
  line.dial();
  EXPECT_TRUE(line.c().online);
}

TEST(IsdnCapiDisconnect, TheRemoteDisconnectRunsItsScript) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  line.read();
  const size_t before = line.exchange.put_log.size();
  line.exchange.hang_up();
  line.poll();
  // No DISCONNECT_B3_REQ appears, since the far end has already taken B3 down. The driver answers
  // that indication and then asks for the rest of the disconnect itself.
  EXPECT_EQ(line.put_names(before),
            (std::vector<std::string>{"DISCONNECT_B3_RESP", "DISCONNECT_REQ", "DISCONNECT_RESP"}));
  EXPECT_EQ(line.exchange.put_log[before][0], 10);
  EXPECT_FALSE(line.c().online);
  EXPECT_EQ(line.read(), "\rNO CARRIER\r\n");
  EXPECT_EQ(line.exchange.plci, 0);
}

TEST(IsdnCapiDisconnect, DataInFlightDoesNotBreakTheDisconnect) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  line.exchange.hold = true;
  // At the hang-up "bye" still lacks its confirmation and "late page" has not been fetched, so the
  // driver meets both in the middle of its disconnect script.
  line.write("bye");
  line.exchange.send("late page");
  line.exchange.hold = false;
  zeti::line_hang_up(line.t);
  line.poll();
  EXPECT_FALSE(line.c().online);
  EXPECT_EQ(line.exchange.plci, 0) << "the call is down at the exchange";
  // Searched for rather than compared, because text of the late page may stand before it.
  EXPECT_NE(line.read().find("\rNO CARRIER\r\n"), std::string::npos);
  EXPECT_TRUE(line.c().unconfirmed.empty());
}

// Calls that do not come up: the info text as the modem's answer, then NO CARRIER,
// and nothing left up at the exchange.
TEST(IsdnCapiFaults, AFailedCallShowsTheInfoTextAndLeavesNoConnection) {
  // Each row fails at one point of the dial script. When CONNECT_REQ itself is turned down, as
  // with a wrong controller or a dead D channel, there was no connection and so no NO CARRIER; the
  // later failures end with it.
  struct Case {
    const char* what;
    uint16_t cause;   // of the far end
    uint8_t command;  // whose confirmation fails
    uint16_t info;    // with this code
    uint8_t controller;
    const char* text;
  } cases[] = {
      {"busy", 0x34bb, 0, 0, 0, "\r\nInfo 0x34bb\n\rBesetzt\r\n\rNO CARRIER\r\n"},
      {"refused", 0x34be, 0, 0, 0, "\r\nInfo 0x34be\n\rRufannahme verweigert\r\n\rNO CARRIER\r\n"},
      {"no such controller", 0, 0, 0, 1, "\r\nInfo 0x2001\n\rung\xfcltige Controller-Nummer\r\n"},
      {"D channel down", 0, zeti::kCapiConnect, 0x3301, 0,
       "\r\nInfo 0x3301\n\rFehler beim Aufbau D-Kanal Ebene 1\r\n"},
      {"B2 not supported", 0, zeti::kCapiSelectB2Protocol, 0x3206, 0,
       "\r\nInfo 0x3206\n\rB2-Protokoll nicht unterst\xfctzt\r\n\rNO CARRIER\r\n"},
      {"B3 coding", 0, zeti::kCapiSelectB3Protocol, 0x3107, 0,
       "\r\nInfo 0x3107\n\rKodierung B3-Protokoll\r\n\rNO CARRIER\r\n"},
      {"B channel layer 1", 0, zeti::kCapiConnectB3, 0x3303, 0,
       "\r\nInfo 0x3303\n\rFehler beim Aufbau B-Kanal Ebene 1\r\n\rNO CARRIER\r\n"},
      {"an unknown code", 0, zeti::kCapiConnectB3, 0x34ab, 0,
       "\r\nInfo 0x34AB\n\rUnbekannter Fehler\r\n\rNO CARRIER\r\n"},
  };
  for (const Case& k : cases) {
    IsdnLine line;
    line.peer.cause = k.cause;
    // Command 0 means that no confirmation is spoiled and the row fails through the far end's
    // cause or the controller.
    if (k.command) line.exchange.conf_faults[k.command] = k.info;
    line.t.settings.capi.controller = k.controller;
    ASSERT_TRUE(zeti::line_open(line.t)) << k.what;
    line.write("ATD1\r");
    line.poll(3);
    line.read();
    // The modem texts arrive in the codes of the send table: ü as C8 u.
    std::string expected = k.text;
    // Each pass replaces one FC by two other bytes, so the loop ends. "ung\xfcltige" becomes
    // "ung\xc8ultige".
    for (size_t at; (at = expected.find('\xfc')) != std::string::npos;)
      expected.replace(at, 1, "\xc8u");
    EXPECT_EQ(line.text, "ATD1\r" + expected) << k.what;
    EXPECT_FALSE(line.c().online) << k.what;
    // A failed step must also clear the operation in progress, because the second dial on this
    // same line starts from here.
    EXPECT_EQ(line.c().operation, zeti::kCapiNoOperation) << k.what;
    EXPECT_EQ(line.exchange.plci, 0) << k.what << ": no call stays up";
    EXPECT_EQ(line.c().plci, 0) << k.what;
    // The modem is ready again.
    line.exchange.conf_faults.clear();
    line.peer.cause = 0;
    // The controller is read when dialling, not when opening, so the change takes effect without a
    // new line_open.
    line.t.settings.capi.controller = 0;
    line.dial("ATD2\r");
    EXPECT_TRUE(line.c().online) << k.what;
  }
}

TEST(IsdnCapiFaults, InfoTextsKeepTheCodeAsTheTableWritesIt) {
  EXPECT_EQ(zeti::capi_info_text(0x310a), "Info 0x310a\n\rKodierung reserved Flags");
  // The literal is split after \xdc, since the b and e of "berlauf" are hex digits and would be
  // taken into the escape. The two texts below are split for the same reason.
  EXPECT_EQ(zeti::capi_info_text(0x1007),
            "Info 0x1007\n\rRX Messagequeue \xdc"
            "berlauf");
  EXPECT_EQ(zeti::capi_info_text(0x34b9),
            "Info 0x34b9\n\rAu\xdf"
            "er Betrieb");
  EXPECT_EQ(zeti::capi_info_text(0x320d),
            "Info 0x320d\n\rB3-Datenblockgr\xf6\xdf"
            "e nicht unterst\xfctzt");
  // A code missing from the table is printed in capital hex digits; codes in the table keep its
  // small ones, as in 0x310a.
  EXPECT_EQ(zeti::capi_info_text(0xABCD), "Info 0xABCD\n\rUnbekannter Fehler");
}

TEST(IsdnCapiFaults, InputDuringTheDialGivesTheCallUpAndTakesItDown) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.exchange.hold = true;  // the exchange is slow to answer
  line.write("ATD1\r");
  line.poll();
  ASSERT_EQ(line.put_names(), std::vector<std::string>{"CONNECT_REQ"});
  // Any input before the call is up gives it up. NO CARRIER comes at once without waiting for the
  // held exchange, and the x itself is not echoed.
  line.write("x");
  EXPECT_EQ(line.read(), "ATD1\r\r\nNO CARRIER\r");
  line.exchange.hold = false;
  // The exchange has accepted the request in the meantime, and its answers arrive only now. The
  // driver must still follow them up and disconnect, or a call nobody uses would stay up.
  line.poll(3);
  EXPECT_FALSE(line.c().online);
  EXPECT_EQ(line.exchange.plci, 0) << "the call the exchange put up is taken down";
  EXPECT_EQ(line.put_names().back(), "DISCONNECT_RESP");
}

TEST(IsdnCapiFaults, ARequestTheFullQueueRefusedIsRepeatedAtTheNextPoll) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  // Two refusals cover the first two polls, so the request waits in repeat after both of them and
  // goes out with the third.
  line.exchange.refuse_puts = 2;
  line.write("ATD1\r");
  line.poll();
  EXPECT_TRUE(line.exchange.put_log.empty());
  EXPECT_EQ(line.c().repeat.size(), 1u);
  line.poll();
  EXPECT_EQ(line.c().repeat.size(), 1u);
  line.poll();
  EXPECT_TRUE(line.c().online);
  const std::vector<std::string> names = line.put_names();
  EXPECT_EQ(names[0], "CONNECT_REQ");
  // Repeating must not leave a second copy behind, which would dial twice.
  EXPECT_EQ(std::count(names.begin(), names.end(), "CONNECT_REQ"), 1);
}

TEST(IsdnCapiFaults, MessagesOfTheWrongKindAreToldAndDropped) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  // A confirmation is no message for the driver to put.
  CapiMessage conf = zeti::capi_message(12, 1, zeti::kCapiConnect, zeti::kCapiConf, 0x0005);
  EXPECT_NE(zeti::isdn_capi_put(line.t, line.c(), conf), 0);
  ASSERT_EQ(line.boxes.boxes.size(), 1u);
  // The numbers are the message's length, application and message number, the last two as four hex
  // digits.
  EXPECT_EQ(line.boxes.boxes[0].text, "FATAL:  12 0001 0005  CONNECT_CONF , dude!");
  EXPECT_EQ(line.boxes.boxes[0].caption, "COMMON-ISDN-API");
  EXPECT_TRUE(line.exchange.put_log.empty());
  // A subcommand the CAPI does not know.
  line.exchange.deliver(zeti::capi_message(10, 1, zeti::kCapiDisconnectB3, 7, 0x0042));
  line.poll();
  ASSERT_EQ(line.boxes.boxes.size(), 2u);
  EXPECT_EQ(line.boxes.boxes[1].text, "FATAL:  10 0001 0042  DISCONNECT_B3_??? unexpected!");
  // An information indication between the steps does not disturb a call.
  line.exchange.hold = true;
  line.write("ATD1\r");
  line.poll();
  // Arrives while CONNECT_REQ is still unanswered, at a point where the script expects
  // CONNECT_CONF.
  line.exchange.deliver(zeti::capi_message(12, 1, zeti::kCapiInfo, zeti::kCapiInd, 0));
  line.exchange.hold = false;
  line.poll();
  EXPECT_TRUE(line.c().online);
}

TEST(IsdnCapiFaults, AnIncomingCallIsRefused) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  CapiMessage ind = zeti::capi_message(20, 1, zeti::kCapiConnect, zeti::kCapiInd, 0x0033);
  zeti::capi_put_word(ind.data(), 8, 0x0102);
  line.exchange.deliver(ind);
  line.poll();
  ASSERT_EQ(line.put_names(), std::vector<std::string>{"CONNECT_RESP"});
  // The response repeats message number 0x33 and PLCI 0x0102, and its last byte, 1, refuses the
  // call. The driver's own plci stays 0, so the refused call is not mistaken for one of its own.
  EXPECT_EQ(line.exchange.put_log[0], bytes({11, 0, 1, 0, 0x02, 0x03, 0x33, 0, 0x02, 0x01, 1}));
  EXPECT_FALSE(line.c().online);
  EXPECT_EQ(line.c().plci, 0);
}

TEST(IsdnCapiOpen, TheMarkerFileLivesExactlyWhileRegistered) {
  IsdnLine line;
  const std::string marker = line.home.file("ZAPPLID.OLD");
  ASSERT_TRUE(zeti::line_open(line.t));
  // The marker holds the application number in decimal and a line end, which is what a later open
  // reads to offer the release.
  EXPECT_EQ(zeti_test::read_file(marker), "1\r\n");
  EXPECT_TRUE(line.boxes.boxes.empty());
  EXPECT_EQ(line.c().manufacturer, "Simulierte Vermittlung (keine ISDN-Karte)");
  EXPECT_EQ(line.c().version, "1.1");
  EXPECT_TRUE(zeti::line_close(line.t));
  EXPECT_FALSE(zeti::file_exists(marker));
  EXPECT_EQ(line.exchange.application, 0) << "released";
  EXPECT_TRUE(line.t.isdn.api.memory.blocks.empty()) << "every buffer freed";
}

TEST(IsdnCapiOpen, CloseLetsARunningDisconnectFinish) {
  IsdnLine line;
  ASSERT_TRUE(zeti::line_open(line.t));
  line.dial();
  zeti::line_hang_up(line.t);
  // There was no poll since the hang-up, so close itself has to run the script to DISCONNECT_RESP
  // before it releases the application.
  EXPECT_TRUE(zeti::line_close(line.t));
  EXPECT_EQ(line.put_names().back(), "DISCONNECT_RESP");
  EXPECT_EQ(line.exchange.application, 0);
  EXPECT_FALSE(line.t.status & (zeti::kStatusDsr | zeti::kStatusDcd));
}

TEST(IsdnCapiOpen, ARegistrationLeftByAnEarlierRunIsOfferedForRelease) {
  const std::string question =
      "Zeti hat eine nicht beendete\nISDN-Anmeldung gefunden.\nAppl-ID 0x0007 \"abschie\xdf"
      "en\" ?";
  {  // released: the earlier registration was the exchange's
    IsdnLine line;
    zeti::CapiMemory earlier;
    const uint32_t buffer = zeti::capi_memory_alloc(earlier, 8000);
    // The exchange counts its application numbers up and does not reuse released ones. Six rounds
    // use up 1 to 6, so the registration after the loop gets 7, the number in the marker file.
    for (int i = 1; i < 7; ++i) {
      line.exchange.register_application(earlier, buffer, 32, 1, 16, 130);
      line.exchange.release(line.exchange.application);
    }
    ASSERT_EQ(line.exchange.register_application(earlier, buffer, 32, 1, 16, 130), 7);
    ASSERT_TRUE(zeti_test::write_file(line.home.file("ZAPPLID.OLD"), "7\r\n"));
    // Queued beforehand, because the question appears inside line_open.
    line.boxes.answer(zeti::kIdYes);
    ASSERT_EQ(zeti::line_open(line.t), zeti::kLayer2Bih);
    ASSERT_EQ(line.boxes.boxes.size(), 1u);
    EXPECT_EQ(line.boxes.boxes[0].text, question);
    EXPECT_EQ(line.boxes.boxes[0].caption, "COMMON-ISDN-API");
    EXPECT_EQ(line.boxes.boxes[0].style.buttons, zeti::MessageBoxButtons::YesNo);
    EXPECT_EQ(zeti_test::read_file(line.home.file("ZAPPLID.OLD")), "8\r\n");
  }
  {  // the release fails: told, and the exchange refuses the new registration
    IsdnLine line;
    zeti::CapiMemory earlier;
    // This registration has number 1 but the marker says 7, so releasing 7 fails. Number 1 stays
    // registered and blocks the new registration, which makes three boxes: question, failed
    // release, failed register.
    line.exchange.register_application(earlier, zeti::capi_memory_alloc(earlier, 8000), 32, 1, 16,
                                       130);
    ASSERT_TRUE(zeti_test::write_file(line.home.file("ZAPPLID.OLD"), "7\r\n"));
    line.boxes.answer(zeti::kIdYes);
    EXPECT_EQ(zeti::line_open(line.t), zeti::kLayer2None);
    ASSERT_EQ(line.boxes.boxes.size(), 3u);
    EXPECT_EQ(line.boxes.boxes[1].text, "Das hat leider auch nicht geholfen...");
    EXPECT_EQ(line.boxes.boxes[2].text, "API_REGISTER meldet Fehler!");
    EXPECT_EQ(line.boxes.boxes[2].caption, "COMMON-ISDN-API");
    EXPECT_EQ(line.t.open_error, "API_REGISTER meldet Fehler!");
    EXPECT_FALSE(zeti::file_exists(line.home.file("ZAPPLID.OLD")));
    EXPECT_TRUE(line.t.isdn.api.memory.blocks.empty());
  }
  {  // No: the file goes, nothing is released
    IsdnLine line;
    ASSERT_TRUE(zeti_test::write_file(line.home.file("ZAPPLID.OLD"), "7\r\n"));
    line.boxes.answer(zeti::kIdNo);
    EXPECT_EQ(zeti::line_open(line.t), zeti::kLayer2Bih);
    EXPECT_EQ(line.boxes.boxes.size(), 1u);
    // Nothing was registered at the exchange, so the new application gets number 1 and the marker
    // is written anew.
    EXPECT_EQ(zeti_test::read_file(line.home.file("ZAPPLID.OLD")), "1\r\n");
  }
}

TEST(IsdnCapiOpen, BuffersThatCannotBeHadAreToldAndNothingStaysRegistered) {
  struct Case {
    const char* what;
    uint16_t length, blocks, connections;
    // One paragraph is 16 bytes. The receive buffer of 7840 bytes takes 490, the send buffer of
    // 4160 takes 260 and the 180-byte message block 12. The rows leave 100, 100 and 5 for the
    // buffer that is to fail.
    uint16_t memory_paragraphs;  // above 0x1000
    const char* text;
    const char* caption;
  } cases[] = {
      {"64K or more", 2048, 16, 2, 0x9000,
       "CAPI Puffer gr\xf6\xdf"
       "er als 64K! [71296]",
       "GlobalDosAlloc"},
      {"no memory for it", 130, 16, 1, 100, "Zu wenig DOS-Speicher f\xfcr CAPI Puffer [7840]!",
       "GlobalDosAlloc"},
      {"no send buffer", 130, 16, 1, 490 + 100, "Kein DOS-Speicher f\xfcr CAPI Sendepuffer [4160]!",
       "GlobalDosAlloc"},
      {"no message block", 130, 16, 1, 490 + 260 + 5,
       "Kein DOS-Speicher f\xfcr CAPI Messagepuffer [180]!", "GlobalDosAlloc"},
  };
  for (const Case& k : cases) {
    IsdnLine line;
    // The receive buffer needs 5760 bytes plus length times blocks times connections: 5760 + 2048
    // * 16 * 2 = 71296, over the limit of 65536, and 5760 + 130 * 16 = 7840 in the other rows.
    line.t.settings.capi.b3datalength = k.length;
    line.t.settings.capi.b3datablocks = k.blocks;
    line.t.settings.capi.b3connections = k.connections;
    line.c().api.memory.end_segment = static_cast<uint16_t>(0x1000 + k.memory_paragraphs);
    EXPECT_EQ(zeti::line_open(line.t), zeti::kLayer2None) << k.what;
    ASSERT_EQ(line.boxes.boxes.size(), 1u) << k.what;
    EXPECT_EQ(line.boxes.boxes[0].text, k.text) << k.what;
    EXPECT_EQ(line.boxes.boxes[0].caption, k.caption) << k.what;
    EXPECT_EQ(line.boxes.boxes[0].style.icon, zeti::MessageBoxIcon::Error) << k.what;
    // When a later buffer fails, the earlier ones must be given back too.
    EXPECT_TRUE(line.c().api.memory.blocks.empty()) << k.what;
    EXPECT_EQ(line.exchange.application, 0) << k.what;
    EXPECT_FALSE(zeti::file_exists(line.home.file("ZAPPLID.OLD"))) << k.what;
  }
}

TEST(IsdnCapiOpen, WithoutACapiTheLineStaysClosedWithoutABox) {
  IsdnLine line;
  line.t.isdn.api.binding = nullptr;
  EXPECT_EQ(zeti::line_open(line.t), zeti::kLayer2None);
  // Having no CAPI at all is reported through open_error only, unlike a failed registration, which
  // also shows a box.
  EXPECT_TRUE(line.boxes.boxes.empty());
  EXPECT_EQ(line.t.open_error, "Auf diesem System ist keine ISDN-CAPI vorhanden.");
}

TEST(IsdnCapiApi, TheBindingChecksTheAddressesItPassesOn) {
  zeti::CapiExchange exchange;
  zeti::CapiApi api;
  EXPECT_FALSE(zeti::API_INSTALLED(api));
  api.binding = &exchange;
  EXPECT_TRUE(zeti::API_INSTALLED(api));
  EXPECT_EQ(zeti::API_SET_SIGNAL(api), 0x1009);
  EXPECT_EQ(zeti::API_GET_ADDRESSMODE(api), 0);
  EXPECT_EQ(zeti::API_RELEASE(api, 0), 0x1002);
  // Segment 0x0040 lies below 0x1000, where the blocks begin, so the address belongs to no block.
  EXPECT_EQ(zeti::API_REGISTER(api, 0x00400000, 32, 1, 16, 130), 0) << "no such memory";
  EXPECT_EQ(zeti::API_GET_VERSION(api, 0x00400000), 0x1009);
  const uint32_t buffer = zeti::capi_memory_alloc(api.memory, 7840);
  const uint16_t app = zeti::API_REGISTER(api, buffer, 32, 1, 16, 130);
  ASSERT_NE(app, 0);
  const uint32_t block = zeti::capi_memory_alloc(api.memory, 180);
  // A DATA_B3_REQ whose data pointer leads nowhere.
  const CapiMessage req = zeti::capi_data_b3_req(app, 1, 0x0201, 10, 0x00400000, 0);
  std::memcpy(zeti::capi_memory_at(api.memory, block, 180), req.data(), req.size());
  // The message block is valid, but the data pointer inside the request is not. The binding has to
  // look into a DATA_B3_REQ to notice; the next call fails on the message address itself.
  EXPECT_EQ(zeti::API_PUT_MESSAGE(api, app, block), 0x1009);
  EXPECT_EQ(zeti::API_PUT_MESSAGE(api, app, 0x00400000), 0x1009);
  uint32_t got = 0;
  // Both puts were turned down, so no answer waits in the queue.
  EXPECT_EQ(zeti::API_GET_MESSAGE(api, app, got), 0x1006);
  EXPECT_EQ(zeti::API_RELEASE(api, app), 0);
  EXPECT_EQ(zeti::API_RELEASE(api, app), 0x1002);
}

TEST(IsdnCapiApi, MemoryBlocksAreAddressedBySegmentAndOffset) {
  zeti::CapiMemory memory;
  const uint32_t a = zeti::capi_memory_alloc(memory, 20);
  const uint32_t b = zeti::capi_memory_alloc(memory, 16);
  EXPECT_EQ(a, 0x10000000u);
  EXPECT_EQ(b, 0x10020000u) << "20 bytes take two paragraphs";
  // The sum is brought back to an offset below 16: 18 is one paragraph and 2 bytes, giving
  // 0x1001:0002.
  EXPECT_EQ(zeti::capi_address_add(a, 18), 0x10010002u);
  // Offset 18 plus 2 bytes ends exactly at the block's 20, so it is allowed; 3 bytes would end at
  // 21. The limit is the size asked for, not the 32 bytes occupied.
  EXPECT_EQ(zeti::capi_memory_at(memory, zeti::capi_address_add(a, 18), 2),
            zeti::capi_memory_at(memory, a, 20) + 18);
  EXPECT_EQ(zeti::capi_memory_at(memory, zeti::capi_address_add(a, 18), 3), nullptr)
      << "past the block's end";
  zeti::capi_memory_free(memory, a);
  EXPECT_EQ(zeti::capi_memory_alloc(memory, 32), 0x10000000u) << "the freed gap taken again";
  // The 32-byte block fills the gap up to 0x1002 and b the paragraph after it, so with the end at
  // 0x1003 nothing is free and the allocation returns 0.
  memory.end_segment = 0x1003;
  EXPECT_EQ(zeti::capi_memory_alloc(memory, 16), 0u);
}

}  // namespace
