// Keeping what a centre sends, through the shell's commands in a session with a small
// centre on loopback: the page as text in both encodings (new names, a failed write), the session
// recording played back page by page, and the page saved as CEPT rendering as the window shows it,
// then loaded offline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "display/page_view.h"
#include "platform/file_io.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/cept_bytes.h"
#include "support/loopback_centre.h"
#include "support/loopback_session.h"
#include "support/recording_main_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"
#include "transport/playback.h"

namespace {

namespace cept = zeti_test::cept;

// The start page defines a colour and a DRCS logo that page 1 uses without sending
// them again; both have umlauts, a row of mosaics and the footer in the last cell.
std::string start_page() {
  std::string p = cept::CS;
  p += cept::ESC + "\x2b\x20\x40";                 // DRCS into G3
  p += cept::US + "\x26\x31\x36" + "\x7f\x40";     // colour 16: a yellow
  p += cept::US + "\x23\x20\x28\x20\x40\x47\x41";  // DRCS set, 12 x 10, 2 colours
  p += cept::US + "\x23\x21" + "\x30\x2f";         // 0x21: all rows but the first
  p += cept::at(0, 0) + cept::SS3 + "\x21" + " Startseite";
  p += cept::at(1, 2) + "Gr\xc8u\xfb" + "e aus K\xc8o" + "ln";    // Grüße aus Köln
  p += cept::at(1, 4) + cept::c1(0x91) + "\x7f\x7f\x23\x70\x7f";  // red mosaics
  p += cept::at(1, 6) + "\xae Seite 1 mit *1#";                   // the arrow right of the G2 set
  p += cept::at(28, 23) + "Weiter mit #";
  return p + cept::SUB;
}

std::string page_one() {
  std::string p = cept::CS;
  p += cept::at(0, 0) + cept::SS3 + "\x21" + " Seite 1";
  p += cept::at(1, 2) + cept::c1(0x83) + "Sch\xc8o" + "ne Gr\xc8u\xfb" + "e";
  p += cept::at(1, 4) + cept::c1(0x92) + "\x7f\x35\x6a\x7f";
  p += cept::at(28, 23) + "Weiter mit #";
  return p + cept::SUB;
}

std::string row(const zeti::Decoder& d, int r) {
  std::string t = zeti::read_text(d, 0, r, 40);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

bool page_done(const zeti::Decoder& d, const std::string& title) {
  return row(d, 0).ends_with(title) && row(d, 23).ends_with("Weiter mit #");
}

class KeepSession : public ::testing::Test {
 protected:
  zeti_test::TempDir home;
  zeti_test::LoopbackCentre centre;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  zeti::Zeti z;

  void SetUp() override {
    const std::string ini = zeti_test::loopback_settings(centre.port);
    ASSERT_TRUE(zeti_test::write_file(home.file("ZETI.INI"), ini));
    centre.greeting = [](zeti_test::LoopbackCentre& c) { c.send(start_page()); };
    centre.answer = [](zeti_test::LoopbackCentre& c) {
      if (!c.answered && c.received.find("\x13"
                                         "1\x1c") != std::string::npos) {
        c.answered = true;
        c.send(page_one());
      }
    };
    z.window = &window;
    z.dialogs = &dialogs;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
    ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  }
  void TearDown() override { zeti::zeti_stop(z); }

  template <typename Done>
  bool run_until(Done done) {
    return zeti_test::run_ticks_until(z, centre, done);
  }
  void dial() {
    zeti::zeti_command(z, 20013);
    ASSERT_TRUE(run_until([&] { return page_done(*z.decoder, "Startseite"); }))
        << row(*z.decoder, 0);
  }
  void next_page() {
    const uint8_t keys[] = {0x13, '1', 0x1c};
    zeti::send_raw(z.transport, keys, 3);
    ASSERT_TRUE(run_until([&] { return page_done(*z.decoder, "Seite 1"); })) << row(*z.decoder, 0);
  }
  void hang_up() {
    zeti::zeti_command(z, 20016);
    ASSERT_TRUE(run_until([&] { return !z.shell.online; }));
  }
};

// The menu names F3, F4, F5 and their Shift and Alt forms; the key tables leave
// these keys free, so the shell takes them for the menu's commands. Sending a text
// (Shift+F5, Shift+Alt+F5) needs a connection: greyed offline, and the keys say why.
TEST_F(KeepSession, TheItemsAreNoLongerGreyedAndTheirKeysWork) {
  for (int command : {20049, 20027, 20051, 20053, 20048})
    EXPECT_TRUE(window.enabled[command]) << command;
  for (int command : {20032, 20025}) EXPECT_FALSE(window.enabled[command]) << command;
  auto key = [&](int vk, std::initializer_list<int> held) {
    for (int m : held) zeti::zeti_key(z, m, 0);
    zeti::zeti_key(z, vk, 0);
    zeti::zeti_key(z, vk, zeti::kKeyDataReleased);
    for (int m : held) zeti::zeti_key(z, m, zeti::kKeyDataReleased);
  };
  const std::string welcome = zeti::page_text_utf8(*z.decoder);
  key(116, {});        // F5
  key(116, {18});      // Alt+F5
  key(116, {16});      // Shift+F5
  key(116, {18, 16});  // Shift+Alt+F5
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0001.TXT")), zeti::page_text_cp437(*z.decoder));
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0002.TXT")), welcome);
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  for (const auto& box : dialogs.boxes)
    EXPECT_EQ(box.text, "Ein Text kann nur bei bestehender Verbindung gesendet werden.");
  dialogs.boxes.clear();
  key(115, {});  // F4
  EXPECT_TRUE(window.checked[20051]);
  key(115, {});
  EXPECT_FALSE(window.checked[20051]);
  EXPECT_TRUE(zeti::file_exists(home.file("ZETI0001.LOG")));
  key(114, {});  // F3: the welcome page, offline
  EXPECT_EQ(window.messages.back(), "CEPT Seite gespeichert: " + home.file("ZETI0001.CPT"));
  const uint8_t clear[] = {0x0c};
  zeti::decode_bytes(*z.decoder, clear, 1);
  key(114, {16});  // Shift+F3
  EXPECT_EQ(zeti::page_text_utf8(*z.decoder), welcome);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(KeepSession, PageTextInBothEncodingsUnderNewNames) {
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI0001.TXT"), "schon da"));
  dial();
  const std::string seen = zeti::page_text_utf8(*z.decoder);  // what cept2txt gives
  zeti::zeti_command(z, 20053);                               // F5: MS-DOS
  zeti::zeti_command(z, 20048);                               // Alt+F5: Windows
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0001.TXT")), "schon da") << "never overwritten";
  const std::string dos = zeti_test::read_file(home.file("ZETI0002.TXT"));
  const std::string utf8 = zeti_test::read_file(home.file("ZETI0003.TXT"));
  EXPECT_EQ(utf8, seen);
  EXPECT_NE(utf8.find("Gr\xc3\xbc\xc3\x9f"
                      "e aus K\xc3\xb6ln"),
            std::string::npos)
      << utf8;
  EXPECT_NE(utf8.find("\xe2\x96\x88\xe2\x96\x88"), std::string::npos) << "mosaics as full blocks";
  // Code page 437: ü 0x81, ß 0xE1, ö 0x94, the full block 0xDB; CR LF after each row;
  // the DRCS logo as the sign the page text gives DRCS characters.
  EXPECT_EQ(dos.substr(0, 13), "\xf0 Startseite ");
  EXPECT_NE(dos.find("Gr\x81\xe1"
                     "e aus K\x94ln"),
            std::string::npos);
  EXPECT_NE(dos.find("\xdb\xdb"), std::string::npos);
  // The arrow, 0x1A in code page 437, would end the file for a PC text reader.
  EXPECT_NE(utf8.find("\xe2\x86\x92 Seite 1"), std::string::npos);
  EXPECT_NE(dos.find("\x10 Seite 1"), std::string::npos);
  EXPECT_EQ(dos.find('\x1a'), std::string::npos);
  EXPECT_EQ(dos.size(), 24u * 42u);
  EXPECT_EQ(dos.substr(40, 2), "\r\n");
  EXPECT_EQ(window.messages.back(), "Text gespeichert: " + home.file("ZETI0003.TXT"));

  next_page();
  zeti::zeti_command(z, 20053);  // the next page: a file of its own
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0004.TXT")), zeti::page_text_cp437(*z.decoder));
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0002.TXT")), dos);
  EXPECT_TRUE(dialogs.boxes.empty());

  // A folder that cannot take files: a message box, and every file stays as it was.
  z.keep.folder = home.file("ZETI0001.TXT") + "/sub";
  zeti::zeti_command(z, 20053);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text.rfind("Datei nicht geschrieben: " + z.keep.folder, 0), 0u)
      << dialogs.boxes[0].text;
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0001.TXT")), "schon da");
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0002.TXT")), dos);
}

// A page end as the player reports it: the page's text.
void note_page(void* pages, const zeti::Decoder& d, uint32_t) {
  static_cast<std::vector<std::string>*>(pages)->push_back(zeti::page_text_utf8(d));
}

TEST_F(KeepSession, ARecordedSessionReplaysWithThePagesSeenLive) {
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI0001.LOG"), "LY2"));  // the demo, say
  zeti::zeti_command(z, 20051);                                          // F4: recording on
  EXPECT_TRUE(window.checked[20051]);
  const std::string path = home.file("ZETI0002.LOG");
  EXPECT_EQ(window.messages.back(), "Sitzungsprotokoll l\xe4uft: " + path);
  std::vector<std::string> live;
  dial();
  live.push_back(zeti::page_text_utf8(*z.decoder));
  next_page();
  live.push_back(zeti::page_text_utf8(*z.decoder));
  zeti::zeti_command(z, 20051);  // F4 again: off
  EXPECT_FALSE(window.checked[20051]);
  EXPECT_EQ(window.messages.back(), "Sitzungsprotokoll beendet: " + path);
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0001.LOG")), "LY2") << "never overwritten";
  // Everything received, the modem's answers to the dial as well.
  EXPECT_TRUE(zeti_test::read_file(path).ends_with("CONNECT\r\n" + start_page() + page_one()));
  hang_up();
  const size_t recorded = zeti_test::read_file(path).size();

  // zeti-tool play: page by page.
  std::vector<std::string> played;
  {
    auto d = std::make_unique<zeti::Decoder>();
    zeti::decoder_init(*d, nullptr);
    zeti::Transport t;
    zeti::transport_init(t, d.get());
    EXPECT_EQ(zeti::play_recording(t, path, note_page, &played), 2);
  }
  EXPECT_EQ(played, live);
  EXPECT_EQ(zeti_test::read_file(path).size(), recorded) << "nothing after the recording ended";

  // zeti --play: the program plays it through to the last page.
  zeti_test::TempDir other;
  zeti::StartOptions o = zeti_test::build_start_options(other.path());
  o.play = path;
  zeti::Zeti player;
  ASSERT_TRUE(zeti::zeti_start(player, o)) << player.message;
  for (int i = 0; i < 500 && !player.shell.played_out; ++i) zeti::zeti_tick(player);
  EXPECT_TRUE(player.shell.played_out);
  EXPECT_EQ(zeti::page_text_utf8(*player.decoder), live.back());
  zeti::zeti_stop(player);
}

// A disk that fills during the recording: the recording ends and says so, the session
// goes on.
TEST_F(KeepSession, ARecordingThatCannotBeWrittenEndsAndSaysSo) {
  zeti::zeti_command(z, 20051);
  ASSERT_GE(z.keep.recording_fd, 0);
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ASSERT_GE(dup2(full, z.keep.recording_fd), 0);  // the recording's file is now full
  close(full);
  dial();
  EXPECT_FALSE(window.checked[20051]);
  EXPECT_EQ(z.keep.recording_fd, -1);
  const std::string ended = "Sitzungsprotokoll abgebrochen (";
  bool told = false;
  for (const std::string& m : window.messages) told |= m.rfind(ended, 0) == 0;
  EXPECT_TRUE(told);
  next_page();
  EXPECT_TRUE(z.shell.online);
}

// The saved page through a fresh decoder and renderer of the window's size, as
// `zeti-tool cept2png` renders it.
zeti::RgbImage render(const std::string& bytes, int width, int height) {
  auto view = zeti::page_view_new();
  EXPECT_TRUE(zeti::page_view_start(*view, ZETI_BUILD_DIR "/fonts", width, height));
  zeti::decode_bytes(view->decoder, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  view->renderer.flush();
  zeti::RgbImage image;
  zeti::compose_page_image(view->decoder, view->renderer.geometry, image);
  return image;
}

TEST_F(KeepSession, ASavedCeptPageRendersAsTheWindowAndLoadsBackOffline) {
  dial();
  next_page();                   // page 1 uses the colour and the logo of the start page
  zeti::zeti_command(z, 20049);  // F3
  const std::string path = home.file("ZETI0001.CPT");
  EXPECT_EQ(window.messages.back(), "CEPT Seite gespeichert: " + path);
  const std::string saved = zeti_test::read_file(path);
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(saved.find("\x1f\x23\x21"), std::string::npos) << "the logo from before";
  EXPECT_NE(saved.find("Startseite"), std::string::npos)
      << "from the start page's clearing on, where the logo was defined";
  // The window between two blinks of the cursor, which the file cannot hold.
  ASSERT_TRUE(run_until([&] { return !z.decoder->cursor.drawn; }));
  const zeti::RgbImage shown = zeti::zeti_page_image(z);
  const zeti::RgbImage rendered = render(saved, shown.width, shown.height);
  ASSERT_EQ(rendered.width, shown.width);
  ASSERT_EQ(rendered.height, shown.height);
  EXPECT_TRUE(rendered.rgb == shown.rgb) << "the saved page renders as the window shows it";

  zeti::zeti_command(z, 20027);  // Shift+F3 while online: refused
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Eine CEPT-Datei wird nur offline geladen.");
  hang_up();
  const uint8_t clear[] = {0x0c};
  zeti::decode_bytes(*z.decoder, clear, 1);
  ASSERT_EQ(row(*z.decoder, 0), "");
  zeti::zeti_command(z, 20027);  // Shift+F3 offline: the page again
  ASSERT_TRUE(run_until([&] { return !z.decoder->cursor.drawn; }));
  EXPECT_EQ(window.messages.back(), "CEPT Datei geladen: " + path);
  EXPECT_TRUE(page_done(*z.decoder, "Seite 1"));
  EXPECT_TRUE(zeti::zeti_page_image(z).rgb == shown.rgb);
}

}  // namespace
