// A scripted videotex centre speaking LY2 to the transport through the test line: it
// sends a page in blocks, checks every acknowledgement, spoils one block once and
// answers the terminal's NAK with ENQ before sending that block again.
#include <gtest/gtest.h>

#include "decoder/decoder_compare.h"
#include "layer2_fixtures.h"
#include "support/cept_bytes.h"
#include "support/decoder_harness.h"

namespace {

using namespace zeti_test;
namespace cept = zeti_test::cept;

// Plays the sending side of the protocol, driven by the terminal's own replies. send_block puts a
// frame into the line's input, pump_line lets the transport read it, and the reply returns through
// on_write to hear, which moves next forward and sends the following block. The test therefore
// sends just the first block itself and then keeps pumping until next reaches the number of
// blocks. The transcript records both directions in order, so a test can compare the whole
// exchange.
struct Centre {
  std::vector<std::string> blocks;  // the page's data, one entry per LY2 block
  size_t spoil = SIZE_MAX;          // the block sent once with a wrong CRC
  size_t next = 0;
  char expected_ack = '1';
  bool enquired = false;
  std::string heard;
  std::vector<std::string> transcript;  // what the centre saw and did, in order

  void send_block(TestLine& line) {
    const bool bad = next == spoil;
    // Cleared before sending, so the repeat of the same block goes out with a correct CRC.
    if (bad) spoil = SIZE_MAX;
    // ETX marks the last block of the page, ETB one that has a successor.
    const char terminator = next + 1 == blocks.size() ? ETX : ETB;
    // Odd blocks use the transparent form and even ones the plain form, so one page exercises
    // both.
    std::string b =
        next % 2 ? ly2_transparent(blocks[next], terminator) : ly2_block(blocks[next], terminator);
    // The frame ends in its CRC, so flipping one bit of the last byte spoils the check but leaves
    // the data intact.
    if (bad) b.back() = static_cast<char>(b.back() ^ 1);
    line.to_read += b;
    transcript.push_back((bad ? "spoilt " : "block ") + std::to_string(next));
  }

  void hear(TestLine& line, std::string_view bytes) {
    heard += bytes;
    while (!heard.empty()) {
      if (heard[0] == NAK) {
        heard.erase(0, 1);
        // The first NAK gets an ENQ. The terminal answers that with a second NAK, and this one
        // brings the block again, with the acknowledgements starting over at '1'.
        if (!enquired) {
          transcript.push_back("NAK, ENQ");
          line.to_read += ENQ;
          enquired = true;
        } else {
          transcript.push_back("NAK after ENQ: reset");
          enquired = false;
          expected_ack = '1';
          send_block(line);
        }
      } else if (heard[0] == DLE) {
        // An acknowledgement is two bytes and may arrive split. The DLE stays in heard until its
        // digit follows.
        if (heard.size() < 2) return;
        const char a = heard[1];
        heard.erase(0, 2);
        // A wrong digit neither advances nor resends, so the exchange stalls and the test's check
        // of next fails.
        if (a != expected_ack) {
          transcript.push_back(std::string("wrong acknowledgement ") + a);
          continue;
        }
        transcript.push_back(std::string("ack ") + a);
        expected_ack = expected_ack == '1' ? '0' : '1';
        // next also counts the last block's acknowledgement, so it ends equal to blocks.size().
        if (++next < blocks.size()) send_block(line);
      } else {
        transcript.push_back("unexpected " + std::to_string(static_cast<uint8_t>(heard[0])));
        heard.erase(0, 1);
      }
    }
  }
};

std::string page_stream() {
  // The literal is split after \x83 because the B of the next word is a hex digit too.
  return cept::CS + cept::at(0, 0) +
         "\x83"
         "Bildschirmtext" +
         cept::at(2, 3) + "Seite eins" + cept::at(2, 5) + "mit DLE \x10 nur im Block" +
         cept::at(0, 23) + "Ende" + cept::SUB;
}

std::vector<std::string> cut(const std::string& s, size_t size) {
  std::vector<std::string> out;
  // substr shortens the last piece to what is left, and an empty string gives no blocks.
  for (size_t i = 0; i < s.size(); i += size) out.push_back(s.substr(i, size));
  return out;
}

TEST(ScriptedCentre, PageInBlocksWithAnErrorAnsweredByNakAndEnq) {
  DecodedPage page = new_page();
  zeti::Transport t;
  TestLine line;
  test_line_open(t, line, zeti::kLayer2Ly2, &page.d());
  Centre centre;
  centre.blocks = cut(page_stream(), 16);
  centre.spoil = 2;
  line.context = &centre;
  line.on_write = [](TestLine& l, std::string_view b, void* c) {
    static_cast<Centre*>(c)->hear(l, b);
  };
  centre.send_block(line);
  // The limit makes a stalled exchange fail instead of looping forever.
  for (int i = 0; i < 100 && centre.next < centre.blocks.size(); ++i) zeti::pump_line(t);

  ASSERT_EQ(centre.next, centre.blocks.size());
  std::vector<std::string> expected = {
      "block 0", "ack 1", "block 1", "ack 0", "spoilt 2", "NAK, ENQ", "NAK after ENQ: reset",
      "block 2", "ack 1"};
  // Block 2 was acknowledged with '1' after the reset, so block 3 starts with '0' and the digits
  // alternate from there.
  char a = '0';
  for (size_t n = 3; n < centre.blocks.size(); ++n, a = a == '0' ? '1' : '0') {
    expected.push_back("block " + std::to_string(n));
    expected.push_back(std::string("ack ") + a);
  }
  EXPECT_EQ(centre.transcript, expected);
  EXPECT_EQ(row_text(page.d(), 0), " Bildschirmtext");  // the colour takes a cell
  EXPECT_EQ(row_text(page.d(), 3), "  Seite eins");
  EXPECT_EQ(row_text(page.d(), 23), "Ende");
  EXPECT_EQ(page.d().sub_count, 1);
}

TEST(ScriptedCentre, TheSamePageArrivesWhateverTheReadSize) {
  DecodedPage reference;
  // A limit of 1 splits frames and two-byte sequences at each possible place.
  for (size_t read_max : {1, 3, 7, 64, 2048}) {
    SCOPED_TRACE(read_max);
    DecodedPage page = new_page();
    zeti::Transport t;
    TestLine line;
    line.read_max = read_max;
    test_line_open(t, line, zeti::kLayer2Ly2, &page.d());
    Centre centre;
    centre.blocks = cut(page_stream(), 10);
    line.context = &centre;
    line.on_write = [](TestLine& l, std::string_view b, void* c) {
      static_cast<Centre*>(c)->hear(l, b);
    };
    centre.send_block(line);
    for (int i = 0; i < 2000 && centre.next < centre.blocks.size(); ++i) zeti::pump_line(t);
    EXPECT_EQ(centre.next, centre.blocks.size());
    // The first run, reading one byte at a time, becomes the reference for the larger sizes.
    if (!reference.decoder)
      reference = std::move(page);
    else
      EXPECT_EQ(zeti::decoder_difference(page.d(), reference.d()), "");
  }
}

}  // namespace
