// Keeping what a centre sends, through the shell's commands in a session with a small
// centre on loopback: the page as text in both encodings (new names, a failed write), the session
// recording played back page by page, and the page saved as CEPT rendering as the window shows it,
// then loaded offline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/paths_dialog.h"
#include "app/zeti.h"
#include "config/quoted_text.h"
#include "config/scramble.h"
#include "decoder/page_ops.h"
#include "display/page_view.h"
#include "platform/file_io.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/cept_bytes.h"
#include "support/loopback_centre.h"
#include "support/loopback_session.h"
#include "support/recording_main_window.h"
#include "support/shell_keys.h"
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
  for (int command : {20049, 20027, 20051, 20030, 20053, 20048, 20047, 20081, 20082, 20083, 20091})
    EXPECT_TRUE(window.enabled[command]) << command;
  for (int command : {20032, 20025}) EXPECT_FALSE(window.enabled[command]) << command;
  auto key = [&](int vk, std::initializer_list<int> held) {
    for (int m : held) zeti::zeti_key(z, m, 0);
    zeti::zeti_key(z, vk, 0);
    zeti::zeti_key(z, vk, zeti::kKeyDataReleased);
    for (int m : held) zeti::zeti_key(z, m, zeti::kKeyDataReleased);
  };
  const std::string welcome = zeti::page_text_utf8(*z.decoder);
  for (int i = 0; i < 5; ++i) dialogs.answer_file("");  // each file dialog as it offers
  key(116, {});                                         // F5
  key(116, {18});                                       // Alt+F5
  key(116, {16});                                       // Shift+F5
  key(116, {18, 16});                                   // Shift+Alt+F5
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0001.TXT")), zeti::page_text_cp437(*z.decoder));
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0002.TXT")), welcome);
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  for (const auto& box : dialogs.boxes)
    EXPECT_EQ(box.text, "Ein Text kann nur bei bestehender Verbindung gesendet werden.");
  dialogs.boxes.clear();
  key(115, {});  // F4
  EXPECT_TRUE(window.checked[20051]);
  dialogs.answer(zeti::kIdNo);  // "Nein": the running one ends, no new one
  key(115, {});
  EXPECT_FALSE(window.checked[20051]);
  EXPECT_TRUE(zeti::file_exists(home.file("ZETI0001.LOG")));
  key(114, {});  // F3: the welcome page, offline
  EXPECT_EQ(window.messages.back(), "CEPT Seite gespeichert: " + home.file("ZETI0001.CPT"));
  const uint8_t clear[] = {0x0c};
  zeti::decode_bytes(*z.decoder, clear, 1);
  key(114, {16});  // Shift+F3
  EXPECT_EQ(zeti::page_text_utf8(*z.decoder), welcome);
  ASSERT_EQ(dialogs.boxes.size(), 1u) << "the question of the second F4";
  EXPECT_EQ(dialogs.file_requests.size(), 5u);
}

TEST_F(KeepSession, PageTextInBothEncodingsUnderNewNames) {
  ASSERT_TRUE(zeti_test::write_file(home.file("ZETI0001.TXT"), "schon da"));
  dial();
  const std::string seen = zeti::page_text_utf8(*z.decoder);  // what cept2txt gives
  dialogs.answer_file("");
  dialogs.answer_file("");
  zeti::zeti_command(z, 20053);  // F5: MS-DOS
  zeti::zeti_command(z, 20048);  // Alt+F5: Windows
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
  dialogs.answer_file("");
  zeti::zeti_command(z, 20053);  // the next page: a file of its own
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0004.TXT")), zeti::page_text_cp437(*z.decoder));
  EXPECT_EQ(zeti_test::read_file(home.file("ZETI0002.TXT")), dos);
  EXPECT_TRUE(dialogs.boxes.empty());

  // A folder that cannot take files: a message box, and every file stays as it was.
  const std::string folder = home.file("ZETI0001.TXT") + "/sub";
  dialogs.answer_file(folder + "/ZETI0001.TXT");
  zeti::zeti_command(z, 20053);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text.rfind("Datei nicht geschrieben: " + folder, 0), 0u)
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
  dialogs.answer_file("");
  zeti::zeti_command(z, 20051);  // F4: recording on
  EXPECT_TRUE(window.checked[20051]);
  const std::string path = home.file("ZETI0002.LOG");
  EXPECT_EQ(window.messages.back(), "Sitzungsprotokoll l\xe4uft: " + path);
  EXPECT_EQ(window.fields[zeti::StatusField::Mode], "REC " + z.transport.mode_text);
  EXPECT_EQ(window.caption, "Zeti V1.99 goes Windows! - Sitzungsprotokoll ZETI0002.LOG");
  std::vector<std::string> live;
  dial();
  live.push_back(zeti::page_text_utf8(*z.decoder));
  next_page();
  live.push_back(zeti::page_text_utf8(*z.decoder));
  dialogs.answer(zeti::kIdNo);
  zeti::zeti_command(z, 20051);  // F4 again: off
  EXPECT_FALSE(window.checked[20051]);
  EXPECT_EQ(window.fields[zeti::StatusField::Mode], z.transport.mode_text);
  EXPECT_EQ(window.caption, zeti::kMainCaption);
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
  dialogs.answer_file("");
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
  next_page();  // page 1 uses the colour and the logo of the start page
  dialogs.answer_file("");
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
  dialogs.answer_file("");       // the page saved last, as offered
  zeti::zeti_command(z, 20027);  // Shift+F3 offline: the page again
  ASSERT_TRUE(run_until([&] { return !z.decoder->cursor.drawn; }));
  EXPECT_EQ(window.messages.back(), "CEPT Datei geladen: " + path);
  EXPECT_TRUE(page_done(*z.decoder, "Seite 1"));
  EXPECT_TRUE(zeti::zeti_page_image(z).rgb == shown.rgb);
}

// "Pfadnamen" sets the folders; every file dialog starts in its folder with the first
// free name, and a file that exists is replaced only when the user says so.
TEST_F(KeepSession, FileDialogsStartInTheFoldersOfPfadnamenAndAskBeforeReplacing) {
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    d.type(zeti::kPathsPages, ".\\SEITEN");
    d.type(zeti::kPathsLogs, ".\\PROTO\\");
    d.type(zeti::kPathsMacros, ".\\MAKROS\\");
    d.click(zeti::kIdOk);
  });
  zeti::zeti_command(z, 20047);
  ASSERT_EQ(dialogs.last_dialog()->template_number(), zeti::kPathsDialog);
  EXPECT_EQ(dialogs.last_dialog()->result(), zeti::kIdOk);
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  EXPECT_NE(ini.find("[PFADE]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SEITEN=\".\\\\SEITEN\\\\\""), std::string::npos) << ini;
  EXPECT_NE(ini.find("PROTOKOLLE=\".\\\\PROTO\\\\\""), std::string::npos) << ini;
  EXPECT_TRUE(zeti::file_exists(home.file("SEITEN")));
  EXPECT_TRUE(zeti::file_exists(home.file("MAKROS")));
  // A folder that cannot be made: the dialog says so and stays open; nothing changes.
  const std::string blocked = home.file("ZETI.INI") + "/SEITEN";
  dialogs.on_modal([&](zeti_test::TestDialog& d) {
    d.type(zeti::kPathsPages, blocked);
    d.click(zeti::kIdOk);
    EXPECT_FALSE(d.ended());
  });
  zeti::zeti_command(z, 20047);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Das Verzeichnis " + blocked + "/ kann nicht angelegt werden!");
  EXPECT_STREQ(z.keep.paths.pages, ".\\SEITEN\\");
  dialogs.boxes.clear();

  ASSERT_TRUE(zeti_test::write_file(home.file("SEITEN/ZETI0001.TXT"), "alt"));
  const std::string kept = home.file("SEITEN/MEIN.TXT");
  ASSERT_TRUE(zeti_test::write_file(kept, "mein"));
  struct Case {
    int command;
    std::string folder, name;
  } cases[] = {
      {20053, home.file("SEITEN"), "ZETI0002.TXT"},
      {20049, home.file("SEITEN"), "ZETI0001.CPT"},
      {20051, home.file("PROTO"), "ZETI0001.LOG"},
      {20081, home.file("MAKROS"), ""},
      {20027, home.file("SEITEN"), ""},
      {20030, home.file("PROTO"), ""},
  };
  for (const Case& c : cases) {
    dialogs.file_requests.clear();
    zeti::zeti_command(z, c.command);  // cancelled
    ASSERT_EQ(dialogs.file_requests.size(), 1u) << c.command;
    EXPECT_EQ(dialogs.file_requests[0].directory, c.folder) << c.command;
    EXPECT_EQ(dialogs.file_requests[0].name, c.name) << c.command;
  }
  EXPECT_TRUE(dialogs.boxes.empty());

  // An existing file: "Nein" offers the dialog again, which the user cancels.
  dialogs.answer_file(kept);
  dialogs.answer(zeti::kIdNo);
  zeti::zeti_command(z, 20053);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_NE(dialogs.boxes[0].text.find("MEIN.TXT gibt es schon"), std::string::npos);
  EXPECT_EQ(dialogs.file_requests.back().name, "MEIN.TXT");
  EXPECT_EQ(zeti_test::read_file(kept), "mein");
  // "Ja" replaces it.
  dialogs.answer_file(kept);
  dialogs.answer(zeti::kIdYes);
  zeti::zeti_command(z, 20053);
  EXPECT_EQ(zeti_test::read_file(kept), zeti::page_text_cp437(*z.decoder));
  EXPECT_EQ(zeti_test::read_file(home.file("SEITEN/ZETI0001.TXT")), "alt");
}

// Shift+F4 plays a recording in the page window page by page (# goes on); F4 while a
// recording runs asks, and "Ja" ends it and starts the next.
TEST_F(KeepSession, ARecordingIsViewedPageByPageAndASecondOneAsksFirst) {
  dialogs.answer_file("");
  zeti::zeti_command(z, 20051);
  std::vector<std::string> live;
  dial();
  live.push_back(zeti::page_text_utf8(*z.decoder));
  next_page();
  live.push_back(zeti::page_text_utf8(*z.decoder));
  dialogs.answer(zeti::kIdYes);
  dialogs.answer_file("");
  zeti::zeti_command(z, 20051);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_NE(dialogs.boxes[0].text.find("l\xe4uft bereits:\n" + home.file("ZETI0001.LOG")),
            std::string::npos)
      << dialogs.boxes[0].text;
  EXPECT_EQ(z.keep.recording_path, home.file("ZETI0002.LOG"));
  EXPECT_TRUE(window.checked[20051]);
  dialogs.answer(zeti::kIdCancel);  // "Abbrechen": it goes on
  zeti::zeti_command(z, 20051);
  EXPECT_TRUE(window.checked[20051]);
  dialogs.answer(zeti::kIdNo);
  zeti::zeti_command(z, 20051);
  EXPECT_FALSE(window.checked[20051]);

  zeti::zeti_command(z, 20030);  // online: refused
  EXPECT_EQ(dialogs.boxes.back().text, "Ein Sitzungsprotokoll wird nur offline angesehen.");
  hang_up();
  dialogs.answer_file(home.file("ZETI0001.LOG"));
  zeti::zeti_command(z, 20030);
  EXPECT_TRUE(z.shell.playing);
  for (size_t page = 0; page < live.size(); ++page) {
    ASSERT_TRUE(run_until([&] {
      return z.decoder->sub_count != 0 && zeti::page_text_utf8(*z.decoder) == live[page];
    })) << page
        << "\n"
        << zeti::page_text_utf8(*z.decoder);
    zeti::zeti_command(z, 20056);  // TER: the next page
  }
  ASSERT_TRUE(run_until([&] { return z.shell.played_out; }));
  EXPECT_EQ(zeti::page_text_utf8(*z.decoder), live.back());
  // F2 dials the line of the settings again.
  centre.closed = false;  // the centre takes the next call
  dial();
  EXPECT_FALSE(z.shell.playing);
  EXPECT_EQ(z.transport.driver_number, zeti::kDriverTcp);
}

// The keys typed after a dial, recorded as a macro, send the same bytes to the centre
// when the macro is played.
TEST_F(KeepSession, ARecordedMacroSendsTheSameBytesToTheCentre) {
  zeti::zeti_command(z, 20083);
  EXPECT_TRUE(window.checked[20083]);
  dial();
  zeti::zeti_command(z, 20020);   // INI (*)
  zeti_test::press_key(z, 0x31);  // 1
  zeti::zeti_command(z, 20056);   // TER (#)
  ASSERT_TRUE(run_until([&] { return page_done(*z.decoder, "Seite 1"); }));
  const std::string sent = centre.received;
  ASSERT_NE(sent.find("\x13"
                      "1\x1c"),
            std::string::npos);
  dialogs.answer_file("");
  zeti::zeti_command(z, 20083);
  EXPECT_FALSE(window.checked[20083]);
  const std::string path = home.file("MAKRO/ZETI0001.MAK");
  EXPECT_EQ(window.messages.back(), "Makro gespeichert: " + path);
  const std::string macro = zeti_test::read_file(path);
  EXPECT_EQ(macro.find("CONNECT\r\nWAIT DCT,300\r\nCLEAR DCT\r\nSEND *\""), macro.find("CONNECT"))
      << macro;
  EXPECT_TRUE(macro.ends_with("\"\r\nWAIT DCT,300\r\n")) << macro;
  // The keys in the scrambled form, as a login's password must be.
  const size_t send = macro.find("SEND *");
  ASSERT_NE(send, std::string::npos);
  const std::string line = macro.substr(send + 6, macro.find('\r', send) - send - 6);
  EXPECT_EQ(zeti::unscramble_text(zeti::parse_quoted(line)),
            "\x13"
            "1\x1c");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  hang_up();
  const uint8_t clear[] = {0x0c};
  zeti::decode_bytes(*z.decoder, clear, 1);

  centre.received.clear();
  centre.answered = false;
  centre.closed = false;         // the centre takes the next call
  zeti::zeti_command(z, 20082);  // the macro recorded last
  ASSERT_TRUE(run_until([&] { return page_done(*z.decoder, "Seite 1"); })) << row(*z.decoder, 0);
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  EXPECT_EQ(centre.received, sent);
}

// A selection with the mouse is copied as text and picture; without one the page;
// Ctrl+Shift+C copies and sends nothing, Ctrl+C stays the line's; the snapshot takes
// the selection too.
TEST_F(KeepSession, CopiesTheSelectionOrThePageAsTextAndPicture) {
  dial();
  zeti::zeti_command(z, 20091);
  EXPECT_NE(window.clipboard_text.find(" Startseite\n"), std::string::npos)
      << window.clipboard_text;
  EXPECT_NE(window.clipboard_text.find("\n Gr\xc3\xbc\xc3\x9f"
                                       "e aus K\xc3\xb6ln\n"),
            std::string::npos)
      << "rows without their trailing blanks";
  const zeti::DisplayGeometry& g = z.renderer.geometry;
  EXPECT_EQ(window.clipboard_image, std::pair(g.page_width, g.page_height));
  const int w = g.page_width / 40, h = g.page_height / 24;
  // From inside cell (6, 2) to inside cell (1, 3), dragged up and left.
  zeti::keep_select(z, g.left + 6 * w + 2, g.top + 2 * h + 1, g.left + w + 1, g.top + 3 * h + 2);
  EXPECT_EQ(window.selection_changes, 1);
  zeti::PixelRect r;
  ASSERT_TRUE(zeti::keep_selection_rect(z, r));
  EXPECT_EQ(r, (zeti::PixelRect{g.left + w, g.top + 2 * h, g.left + 7 * w, g.top + 4 * h}));
  const std::string before = centre.received;
  zeti::zeti_key(z, 17, 0);  // Ctrl+Shift+C
  zeti::zeti_key(z, 16, 0);
  zeti_test::press_key(z, 0x43);
  zeti::zeti_key(z, 16, zeti::kKeyDataReleased);
  EXPECT_EQ(window.clipboard_text,
            "Gr\xc3\xbc\xc3\x9f"
            "e\n\n");
  EXPECT_EQ(window.clipboard_image, std::pair(6 * w, 2 * h));
  zeti_test::press_key(z, 0x43);  // Ctrl+C
  zeti::zeti_key(z, 17, zeti::kKeyDataReleased);
  ASSERT_TRUE(run_until([&] { return centre.received.size() > before.size(); }));
  EXPECT_EQ(centre.received.substr(before.size()), "\x03");
  zeti::zeti_command(z, 20054);  // the snapshot takes the marked cells, then the mark goes
  EXPECT_EQ(z.viewer.picture.width, 6 * w);
  EXPECT_EQ(z.viewer.picture.height, 2 * h);
  EXPECT_FALSE(zeti::keep_selection_rect(z, r));
}

}  // namespace
