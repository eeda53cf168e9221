// The VT100/ANSI mode in whole sessions with a centre on loopback: the terminal change
// (Alt+T, 20044) offline and online through the terminal-change script against a
// gateway that answers as the service does, a mailbox behind it with German letters
// both ways in the national variant, and text files sent from the input menu
// (Shift+F5, Shift+Alt+F5) in either mode, bad files refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/send_texts.h"
#include "app/zeti.h"
#include "decoder/page_ops.h"
#include "session/macro_tick.h"
#include "support/build_start_options.h"
#include "support/cept_bytes.h"
#include "support/loopback_centre.h"
#include "support/loopback_session.h"
#include "support/recording_main_window.h"
#include "support/shell_keys.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

namespace cept = zeti_test::cept;

constexpr int kVkAlt = 18, kVkT = 84, kVkF5 = 116;
constexpr int kVkUe = 186, kVkSz = 219, kVkOe = 192, kVkAe = 222, kVkReturn = 13;

// A page of the service: a redefined colour, a DRCS logo, the title, the footer in the
// last cell of row 24 and a DCT.
std::string service_page(const std::string& title, const std::string& body) {
  std::string p = cept::CS;
  p += cept::ESC + "\x2b\x20\x40";                 // DRCS into G3
  p += cept::US + "\x26\x31\x36" + "\x7f\x40";     // colour 16: a yellow
  p += cept::US + "\x23\x20\x28\x20\x40\x47\x41";  // DRCS set, 12 x 10, 2 colours
  p += cept::US + "\x23\x21" + "\x30\x2f";         // 0x21: all rows but the first
  p += cept::at(0, 0) + cept::SS3 + "\x21" + " " + title;
  p += body;
  p += cept::at(28, 23) + "Weiter mit #";
  return p + cept::SUB;
}

// The service and its VT100 gateway as the terminal-change script meets them: page
// 707 asks, the answer j leads to page SH604 with the cursor at the start of row 24,
// "." CR switches to VT100 and the mailbox greets; from the mailbox INI 707 TER (as
// the VT100 codes 0x03 and 0x18) asks again, j shows SH604, "EG " switches back.
struct Gateway {
  enum Step { Service, AskedVt100, Sh604, Mailbox, AskedCept, Sh604Back } step = Service;
  size_t from = 0;

  bool took(zeti_test::LoopbackCentre& c, const std::string& what) {
    const size_t at = c.received.find(what, from);
    if (at == std::string::npos) return false;
    from = at + what.size();
    return true;
  }

  void answer(zeti_test::LoopbackCentre& c) {
    switch (step) {
      case Service:
        if (took(c,
                 "\x13"
                 "707\x1c")) {
          step = AskedVt100;
          c.send(service_page("Terminalmodus",
                              cept::at(1, 4) + "Wechsel nach VT100/ANSI? j/n" + cept::CON));
        }
        break;
      case AskedVt100:
        if (took(c, "j")) {
          step = Sh604;
          c.send(cept::CS + cept::at(1, 2) + "Bitte Punkt und Zeilenende" + cept::at(0, 23) +
                 "SH604" + cept::CON + std::string(5, '\x08'));
        }
        break;
      case Sh604:
        if (took(c, ".\r")) {
          step = Mailbox;
          c.send(cept::ESC + "\x25\x44\x7e\x42\x40" + mailbox_greeting());
        }
        break;
      case Mailbox:
        if (took(c,
                 "\x03"
                 "707\x18")) {
          step = AskedCept;
          c.send("\x1b[2J\x1b[HZur}ck zu CEPT-1? j/n\x1b[?25h");
        }
        break;
      case AskedCept:
        if (took(c, "j")) {
          step = Sh604Back;
          c.send("\x1b[24;1HSH604\b\b\b\b\b");
        }
        break;
      case Sh604Back:
        if (took(c, "EG ")) {
          step = Service;
          c.send("\x1b%D`@" + service_page("Startseite", cept::at(36, 0) + "L200"));
        }
        break;
    }
  }

  // A mailbox's greeting: a designation it sends out of habit (to be shown as
  // nothing), and German letters as the national variant's codes.
  static std::string mailbox_greeting() {
    return "\x1b(B\x1b[2J\x1b[H\x1b[1;33mZeti-Box\x1b[0m\r\nGr}~e aus K|ln\r\n> \x1b[?25h";
  }
};

class Vt100Session : public ::testing::Test {
 protected:
  zeti_test::TempDir home;
  zeti_test::LoopbackCentre centre;
  zeti_test::RecordingMainWindow window;
  zeti_test::TestDialogHost dialogs;
  Gateway gateway;
  zeti::Zeti z;

  void SetUp() override {
    // The start page logs the user in ("L200" at column 36 of row 0).
    ASSERT_TRUE(zeti_test::write_file(
        home.file("ZETI.INI"),
        zeti_test::loopback_settings(centre.port) + "[ACCOUNT]\r\nAUTOLOGIN=FALSE\r\n\r\n"));
    centre.greeting = [](zeti_test::LoopbackCentre& c) {
      c.send(service_page("Startseite", cept::at(36, 0) + "L200" + cept::at(1, 2) + "Gr\xc8u\xfb" +
                                            "e aus K\xc8o" + "ln"));
    };
    centre.answer = [this](zeti_test::LoopbackCentre& c) { gateway.answer(c); };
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
  std::string row(int r) {
    std::string t = zeti::read_text(*z.decoder, 0, r, z.decoder->page.format.last_column + 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  void alt_t() {
    zeti::zeti_key(z, kVkAlt, 0);
    zeti_test::press_key(z, kVkT);
    zeti::zeti_key(z, kVkAlt, zeti::kKeyDataReleased);
  }
  void dial() {
    zeti::zeti_command(z, 20013);
    ASSERT_TRUE(run_until([&] { return z.shell.logged_in && row(23).ends_with("Weiter mit #"); }))
        << row(0);
  }
  // Alt+T online: the script talks to the gateway until the mailbox has greeted.
  void to_mailbox() {
    alt_t();
    EXPECT_EQ(window.messages.back(), "Modus \xe4ndern in VT100/ANSI");
    ASSERT_TRUE(run_until([&] {
      return z.decoder->terminal_mode == zeti::TerminalMode::Vt100 &&
             !zeti::macro_running(z.session) && row(2) == ">";
    })) << row(0);
  }
  // What the centre receives from here on.
  std::string received_after(size_t mark) { return centre.received.substr(mark); }
};

TEST_F(Vt100Session, TheTerminalChangeOfflineSwitchesAtTheNextTick) {
  EXPECT_TRUE(window.enabled[20044]);
  EXPECT_TRUE(window.toolbar_enabled[20044]);
  EXPECT_EQ(window.texts[20044], "&Terminal VT100/ANSI\tAlt+T");
  alt_t();
  zeti::zeti_tick(z);
  EXPECT_EQ(z.decoder->terminal_mode, zeti::TerminalMode::Vt100);
  EXPECT_EQ(z.decoder->page.format.last_column, 79);
  EXPECT_EQ(window.texts[20044], "&Terminal CEPT-1\tAlt+T");
  EXPECT_TRUE(window.toolbar_checked[20044]);
  EXPECT_TRUE(z.transport.vt100_national) << "DATEXJ: the German variant";
  zeti::zeti_command(z, 20044);  // the menu item and the toolbar button send the same
  zeti::zeti_tick(z);
  EXPECT_EQ(z.decoder->terminal_mode, zeti::TerminalMode::Cept);
  EXPECT_EQ(z.decoder->page.format.last_column, 39);
  EXPECT_EQ(window.texts[20044], "&Terminal VT100/ANSI\tAlt+T");
  EXPECT_FALSE(window.toolbar_checked[20044]);
  EXPECT_FALSE(z.transport.vt100_national);
  EXPECT_TRUE(centre.received.empty()) << "nothing asked of a centre";
}

// Online the centre is asked; its switch sequences change the mode, both ways. In the
// mailbox the German letters arrive and leave as the national variant's 7-bit codes.
TEST_F(Vt100Session, AMailboxThroughTheGatewayWithGermanLettersBothWays) {
  dial();
  to_mailbox();
  EXPECT_EQ(window.texts[20044], "&Terminal CEPT-1\tAlt+T");
  EXPECT_TRUE(window.toolbar_checked[20044]);
  EXPECT_EQ(row(0), "Zeti-Box") << "the designation before it shows nothing";
  EXPECT_EQ(row(1),
            "Gr\x81\xe1"
            "e aus K\x94ln");  // code page 437: ü ß ö
  EXPECT_NE(centre.received.find("\x13"
                                 "707\x1c"
                                 "j.\rn"),
            std::string::npos);

  // Typed: the German letters as their 7-bit codes, Return as CR.
  size_t mark = centre.received.size();
  for (int key : {kVkUe, kVkSz, kVkOe, kVkAe}) zeti_test::press_key(z, key);
  zeti_test::press_key(z, kVkAe, true);  // Ä
  zeti_test::press_key(z, kVkReturn);
  ASSERT_TRUE(run_until([&] { return received_after(mark).size() >= 6; }));
  EXPECT_EQ(received_after(mark), "}~|{[\r");

  // The host asks for the plain ASCII signs: what is typed follows at once.
  centre.send("\x1b[0n");
  ASSERT_TRUE(run_until([&] { return !z.decoder->vt100_german; }));
  EXPECT_FALSE(z.transport.vt100_national);
  mark = centre.received.size();
  zeti_test::press_key(z, kVkUe);
  ASSERT_TRUE(run_until([&] { return received_after(mark).size() >= 1; }));
  EXPECT_EQ(received_after(mark), "\x81");
  centre.send("\x1b[1n");
  ASSERT_TRUE(run_until([&] { return z.transport.vt100_national; }));

  // Back to CEPT: the script's INI and TER go out as the VT100 codes, WAIT CON meets
  // the host's cursor.
  alt_t();
  EXPECT_EQ(window.messages.back(), "Modus \xe4ndern in CEPT-1");
  alt_t();  // pressed again while the script runs: not started twice
  EXPECT_EQ(window.messages.back(), "Bitte warten: ein Skript l\xe4uft");
  ASSERT_TRUE(run_until([&] {
    return z.decoder->terminal_mode == zeti::TerminalMode::Cept &&
           !zeti::macro_running(z.session) && row(23).ends_with("Weiter mit #");
  })) << row(0);
  EXPECT_NE(centre.received.find("\x03"
                                 "707\x18"
                                 "jEG n"),
            std::string::npos);
  EXPECT_EQ(centre.received.find("707", centre.received.find("\x03"
                                                             "707") +
                                            4),
            std::string::npos)
      << "the change asked for once";
  EXPECT_EQ(window.texts[20044], "&Terminal VT100/ANSI\tAlt+T");
  EXPECT_FALSE(window.toolbar_checked[20044]);
  EXPECT_FALSE(z.transport.vt100_national);
  // In CEPT mode the same key sends the diacritic and the letter.
  mark = centre.received.size();
  zeti_test::press_key(z, kVkUe);
  ASSERT_TRUE(run_until([&] { return received_after(mark).size() >= 2; }));
  EXPECT_EQ(received_after(mark), "\xc8u");
}

// The file's lines, each ended with CR, in what the line's send conversion expects.
TEST_F(Vt100Session, TextFilesAreSentLineByLineInEitherMode) {
  const std::string dos = home.file("BRIEF.TXT");
  ASSERT_TRUE(zeti_test::write_file(dos,
                                    "Gr\x81\xe1"
                                    "e\r\n\r\nZeile 3\r\n\x1a"
                                    "danach nichts"));
  // Offline: greyed, and the key says why.
  EXPECT_FALSE(window.enabled[20032]);
  EXPECT_FALSE(window.enabled[20025]);
  zeti_test::press_key(z, kVkF5, true);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Ein Text kann nur bei bestehender Verbindung gesendet werden.");
  EXPECT_TRUE(dialogs.file_requests.empty());

  dial();
  EXPECT_TRUE(window.enabled[20032]);
  EXPECT_TRUE(window.enabled[20025]);
  size_t mark = centre.received.size();
  dialogs.answer_file(dos);
  zeti_test::press_key(z, kVkF5, true);  // Shift+F5: MS-DOS
  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_EQ(dialogs.file_requests[0].directory, home.path());
  EXPECT_EQ(window.messages.back(), "Text senden: 3 Zeilen");
  std::string expected;
  for (char c : std::string("Gr\xfc\xdf"
                            "e\r\rZeile 3\r")) {
    const zeti::SendCode code = zeti::send_code(static_cast<uint8_t>(c));
    if (code.prefix) expected += static_cast<char>(code.prefix);
    expected += static_cast<char>(code.code);
  }
  ASSERT_TRUE(run_until([&] { return !zeti::macro_running(z.session); }));
  ASSERT_TRUE(run_until([&] { return received_after(mark).size() >= expected.size(); }));
  EXPECT_EQ(received_after(mark), expected) << "CEPT: the diacritic and the letter";

  to_mailbox();
  const std::string windows = home.file("windows.txt");
  ASSERT_TRUE(zeti_test::write_file(windows,
                                    "Gr\xfc\xdf"
                                    "e\n\t$+ \xe4\n"));
  mark = centre.received.size();
  dialogs.answer_file(windows);
  zeti::zeti_key(z, kVkAlt, 0);
  zeti_test::press_key(z, kVkF5, true);  // Shift+Alt+F5: Windows
  zeti::zeti_key(z, kVkAlt, zeti::kKeyDataReleased);
  ASSERT_EQ(dialogs.file_requests.size(), 2u);
  ASSERT_TRUE(run_until([&] { return received_after(mark).size() >= 12; }));
  EXPECT_EQ(received_after(mark), "Gr}~e\r\t$+ {\r") << "VT100: the national variant";
  EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(Vt100Session, BadFilesAreRefusedWithAMessageAndNothingSent) {
  dial();
  ASSERT_TRUE(
      zeti_test::write_file(home.file("GROSS.TXT"), std::string(zeti::kSendTextLargest + 1, 'a')));
  ASSERT_TRUE(zeti_test::write_file(home.file("LEER.TXT"), "\r\n \x01\r\n"));
  struct Case {
    std::string path, reason;
  } cases[] = {
      {home.file("FEHLT.TXT"), ""},  // the system's reason
      {home.file("GROSS.TXT"),
       "gr\xf6\xdf"
       "er als 64 KB"},
      {home.path(), "keine gew\xf6hnliche Datei"},
      {home.file("LEER.TXT"), "kein Text darin"},
  };
  const size_t mark = centre.received.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    dialogs.boxes.clear();
    dialogs.answer_file(c.path);
    zeti::zeti_command(z, 20032);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const std::string& text = dialogs.boxes[0].text;
    EXPECT_EQ(text.rfind("Die Datei " + c.path + " kann nicht gesendet werden (", 0), 0u) << text;
    if (!c.reason.empty()) {
      EXPECT_NE(text.find("(" + c.reason + ")."), std::string::npos) << text;
    }
  }
  // A cancelled file dialog sends nothing either, and says nothing.
  dialogs.boxes.clear();
  zeti::zeti_command(z, 20025);
  EXPECT_TRUE(dialogs.boxes.empty());
  for (int i = 0; i < 30; ++i) zeti::zeti_tick(z);
  EXPECT_FALSE(zeti::macro_running(z.session));
  EXPECT_EQ(received_after(mark), "");
}

TEST(SendTextLines, LinesAndCharacterSets) {
  struct Case {
    const char* name;
    std::string file;
    bool dos, pc;
    std::vector<std::string> lines;
  } cases[] = {
      {"line ends of every kind", "a\r\nb\nc\rd", false, false, {"a\r", "b\r", "c\r", "d\r"}},
      {"a last line end makes no line", "a\n", false, false, {"a\r"}},
      {"empty lines kept", "a\n\n\nb", false, false, {"a\r", "\r", "\r", "b\r"}},
      {"controls dropped, the tab kept",
       std::string("a\x13\x1c\t\x7f\0z", 7),
       false,
       false,
       {"a\tz\r"}},
      {"the DOS end-of-file mark",
       "a\r\n\x1a"
       "b\r\n",
       true,
       true,
       {"a\r"}},
      {"DOS to Windows", "\x84\x94\x81\xe1", true, false, {"\xe4\xf6\xfc\xdf\r"}},
      {"Windows to DOS", "\xe4\xf6\xfc\xdf", false, true, {"\x84\x94\x81\xe1\r"}},
      {"DOS as it is", "\x84\xc4", true, true, {"\x84\xc4\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(zeti::send_text_lines(c.file, c.dos, c.pc, lines, error)) << error;
    EXPECT_EQ(lines, c.lines);
  }
  std::vector<std::string> lines;
  std::string error;
  std::string many;
  for (size_t i = 0; i <= zeti::kSendTextMostLines; ++i) many += "x\n";
  EXPECT_FALSE(zeti::send_text_lines(many, false, false, lines, error));
  EXPECT_EQ(error, "mehr als 1000 Zeilen");
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(zeti::send_text_lines("\n\x01\n", false, false, lines, error));
  EXPECT_EQ(error, "kein Text darin");
}

}  // namespace
