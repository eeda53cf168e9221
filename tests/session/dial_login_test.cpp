// A whole call against a scripted modem and videotex centre: the connect script
// dials, the modem answers, the login script sends the identifiers field by field at
// each DCT, and the disconnect script hangs up. Also the scripts' exact lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "config/scramble.h"
#include "session/connection_scripts.h"
#include "session/macro_commands.h"
#include "session/terminal_answers.h"
#include "session_fixture.h"

namespace zeti_test {
namespace {

// Closes the loop around the scripts: what a macro sends reaches remote through line.on_send, and
// remote answers with receive, which meets the macro's next WAIT. CONNECT and LOGIN in a macro
// come back through port.on_command, where the fixture stands in for the shell and starts the
// matching script.
class DialLogin : public SessionTest {
 protected:
  DialLogin() {
    set(s.modem.init1, "\"ATZ\",CR");
    set(s.modem.dialprefix, "\"ATDP\"");
    set(s.modem.dialsuffix, "CR");
    set(s.modem.hangup, "0,\"+++\",0,\"ATH0\",CR");
    // With 0 the disconnect script sends the hangup text; with 1 the line is hung up directly and
    // no script is written.
    s.modem.hangupdtr = 0;
    s.account.autologin = 1;
    // With 1 the login script gets five more lines after the log-in, which the three-field centre
    // below does not play.
    s.account.sys708 = 0;
    set(s.account.softwareid, zeti::scramble_text("123456789012"));
    zeti::account_store_password(s.account, true, "abc");
    port.on_command = [this](int command) {
      if (command == zeti::kCommandDial) zeti::script_connect(s);
      if (command == zeti::kCommandLogin) zeti::script_login(s);
    };
    line.on_send = [this](std::string_view bytes) { remote(bytes); };
  }
  // The array size is deduced from the setting, so a call cannot name a wrong length.
  template <size_t N>
  static void set(char (&dst)[N], std::string_view text) {
    zeti::set_text_setting(dst, text);
  }

  // The modem answers commands while offline; online the centre asks for each field
  // with a DCT and logs the user in after the third.
  void remote(std::string_view bytes) {
    // Asked anew at each send, because the CONNECT answer switches the line online in the middle
    // of a call.
    if (!zeti::line_is_online(line)) {
      modem += bytes;
      // Pieces of a command are collected until the CR that ends it, so a command split over
      // several sends is still recognised.
      if (modem.back() != '\r') return;
      // The command is echoed before the answer, as a modem with echo on does, so the waits have
      // to find the answer behind the echo.
      if (modem.rfind("ATD", 0) == 0) receive(modem + "\r\n" + dial_answer + "\r\n");
      if (modem == "ATZ\r") receive("ATZ\r\r\nOK\r\n");
      modem.clear();
      // This looks at dial_answer alone, so a DCT follows ATZ too. CLEAR DCT at the head of the
      // connect script forgets that early one; otherwise the login would take it for the first
      // prompt.
      if (dial_answer.rfind("CONNECT", 0) == 0) receive("\x1a");  // the centre's first prompt
      return;
    }
    centre += bytes;
    ++fields;
    // Fields 1 and 2 are answered with the prompt for the next one; the third sets logged_in,
    // which ends the login script's WAIT LOG.
    if (fields < 3) receive("\x1a");
    if (fields == 3) s.logged_in = true;
  }

  std::string modem, centre, dial_answer = "CONNECT 2400/REL";
  int fields = 0;
};

TEST_F(DialLogin, DialsLogsInWithTheExactBytesAndHangsUp) {
  // The init script runs to its end before dialling, so its ATZ is the first call in the expected
  // list.
  ASSERT_TRUE(zeti::script_modem_init(s));
  run_to_end();
  ASSERT_TRUE(zeti::script_connect(s));
  ASSERT_GT(run_to_end(), 0);
  EXPECT_TRUE(zeti::line_is_online(line));
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(port.commands, std::vector<int>{zeti::kCommandLogin});
  // The first two texts fill their fields of 12 and 4 characters and go out bare. The password has
  // 3 of 8, so TER (0x1c) ends it.
  EXPECT_EQ(centre,
            "123456789012"
            "0001"
            "abc\x1c");
  // The second member is the translate flag: false for the modem's commands, true for the login
  // fields.
  std::vector<SendCall> expected = {
      {SendCall::Text, false, "ATZ\r"},       {SendCall::Text, false, "ATDP01910\r"},
      {SendCall::Text, true, "123456789012"}, {SendCall::Text, true, "0001"},
      {SendCall::Text, true, "abc\x1c"},
  };
  EXPECT_EQ(line.calls, expected);
  EXPECT_NE(std::find(port.messages.begin(), port.messages.end(), zeti::kStatusAutoLogIn),
            port.messages.end());
  EXPECT_EQ(port.messages.back(), zeti::kStatusWaitDone);

  // Hanging up with the modem's escape sequence: pause, "+++", pause, "ATH0" CR.
  line.calls.clear();
  // The line is still online, so remote would take "+++" for a fourth login field.
  line.on_send = nullptr;
  ASSERT_TRUE(zeti::script_disconnect(s));
  run_to_end();
  // The modem's commands go out as written, the login's fields translated.
  std::vector<SendCall> hangup = {{SendCall::Text, false, "+++"},
                                  {SendCall::Text, false, "ATH0\r"}};
  // The zeros in the hangup text are pauses that cut the SEND, hence two calls instead of one.
  // hang_ups stays 0 because the text does the work.
  EXPECT_EQ(line.calls, hangup);
  EXPECT_EQ(line.hang_ups, 0);

  // A user's macro after them is translated again.
  line.calls.clear();
  run_macro("USER.MAK", "SEND \"+\"\r\n");
  run_to_end();
  EXPECT_EQ(line.calls, (std::vector<SendCall>{{SendCall::Text, true, "+"}}));
}

TEST_F(DialLogin, CoUserPasswordAndSubscriberFieldsWithFreizuegig) {
  s.account.freizuegig = 1;
  set(s.account.telephone, "0301234567");
  set(s.account.suffix, "0002");
  // With false this sets a second password beside the "abc" stored with true; it is the one sent
  // when freizuegig is set.
  zeti::account_store_password(s.account, false, "geheim12");
  ASSERT_TRUE(zeti::script_connect(s));
  // Replacing the remote after script_connect is early enough, since a macro sends during ticks
  // and not when it is started.
  line.on_send = [this](std::string_view bytes) {
    if (!zeti::line_is_online(line)) {
      if (bytes.rfind("ATD", 0) == 0) receive("CONNECT\r\n\x1a");
      return;
    }
    centre += bytes;
    centre += '|';
    // One field more than in the plain login, so the prompt follows the first three and the log-in
    // comes with the fourth.
    if (++fields < 4) receive("\x1a");
    if (fields == 4) s.logged_in = true;
  };
  ASSERT_GT(run_to_end(), 0);
  // The bars mark the ends of the calls. The ten digits of the telephone leave their field
  // unfilled and get TER; "0002" and "geheim12" fill theirs.
  EXPECT_EQ(centre, "123456789012|0301234567\x1c|0002|geheim12|");
}

struct FailureCase {
  const char* answer;
  uint8_t result;
};
// Takes over the whole dialling set-up, so that a case differs from a good call in the modem's
// answer alone.
class DialFailures : public DialLogin, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DialFailures, GiveTheirResultAndNoLogin) {
  dial_answer = GetParam().answer;
  ASSERT_TRUE(zeti::script_connect(s));
  ASSERT_GT(run_to_end(), 0);
  EXPECT_EQ(s.result, GetParam().result);
  // A failed WAIT ONL ends the connect script before its LOGIN line, so the shell gets no command.
  EXPECT_TRUE(port.commands.empty());
  EXPECT_FALSE(zeti::line_is_online(line));
}

INSTANTIATE_TEST_SUITE_P(Session, DialFailures,
                         ::testing::Values(FailureCase{"BUSY", zeti::kResultBusy},
                                           FailureCase{"NO CARRIER", zeti::kResultNoCarrier}));

TEST_F(DialLogin, ScriptPushesARunningMacroWhichGoesOnAfterwards) {
  // Whatever is sent is answered with a DCT, so a wait for the next prompt is met.
  line.on_send = [this](std::string_view) { receive("\x1a"); };
  run_macro("USER.MAK", "WAIT 3\r\nSEND \"after\"\r\n");
  // One tick lets the user's macro reach its WAIT before the logout script is put on top of it.
  tick();
  // Setting the carrier bit by hand puts the line online without a dialled call.
  line.word |= zeti::kLineDcd;
  s.logged_in = true;
  ASSERT_TRUE(zeti::script_logout(s));
  ASSERT_GT(run_to_end(), 0);
  // Two pages are requested, 0 and 9, both between INI (0x13) and TER (0x1c). The literals are cut
  // where a digit or the a of "after" would be read into the hex escape.
  EXPECT_EQ(line.all_sent(),
            "\x13"
            "0\x1c\x13"
            "9\x1c"
            "after");
}

// The text must be empty or end with CR LF, since the position found is used as it is.
// "A\r\nB\r\n" gives A and B, with no empty line after them.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

TEST_F(DialLogin, ScriptLines) {
  s.account.sys708 = 1;
  ASSERT_TRUE(zeti::script_connect(s));
  EXPECT_EQ(lines_of(read_file(macro_path("~connect.mak"))),
            (std::vector<std::string>{"CLEAR DCT", "SEND \"ATDP\",\"01910\",CR", "WAIT ONL,300",
                                      "LOGIN"}));
  ASSERT_TRUE(zeti::script_login(s));
  std::vector<std::string> login = lines_of(read_file(macro_path("~login.mak")));
  // Three pairs of WAIT DCT and SEND make 6 lines, WAIT LOG is the seventh, and sys708 adds 5: 12
  // in all.
  ASSERT_EQ(login.size(), 12u);
  EXPECT_EQ(login[0], "WAIT DCT");
  // Compared up to the asterisk, which marks the scrambled form of the text behind it.
  EXPECT_EQ(login[1].substr(0, 10), "SEND %12,*");
  EXPECT_EQ(login[3], "SEND %4,\"0001\"");
  EXPECT_EQ(login[5], "SEND %8,*\"" + zeti::scramble_text("abc") + "\"");
  EXPECT_EQ(login[6], "WAIT LOG,300");
  EXPECT_EQ(std::vector<std::string>(login.begin() + 7, login.end()),
            (std::vector<std::string>{"WAIT DCT", "SEND INI,\"708\",TER", "WAIT DCT", "SEND \"0\"",
                                      "SEND INI,\"0\",TER"}));
}

TEST_F(DialLogin, NoPlainSecretInAnyScriptAndFilesAreTheUsersOnly) {
  ASSERT_TRUE(zeti::script_connect(s));
  ASSERT_TRUE(zeti::script_login(s));
  std::string login = read_file(macro_path("~login.mak"));
  EXPECT_EQ(login.find("123456789012"), std::string::npos);
  EXPECT_EQ(login.find("abc"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(macro_path("~login.mak").c_str(), &st), 0);
  // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing to
  // group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DialLogin, MailboxConnectCallsTheAfterConnectMacro) {
  // With dxj at 0 the script clears CON instead of DCT, dials mbxnumber and ends with the CALL in
  // place of LOGIN.
  line.dxj = 0;
  set(s.account.mbxnumber, "0301\"x");
  set(s.account.after_connect, "MBX");
  ASSERT_TRUE(zeti::script_connect(s));
  // The quote inside the number is written with a backslash, so it does not end the quoted text
  // early.
  EXPECT_EQ(lines_of(read_file(macro_path("~connect.mak"))),
            (std::vector<std::string>{"CLEAR CON", "SEND \"ATDP\",\"0301\\\"x\",CR", "WAIT ONL,300",
                                      "CALL \"MBX\""}));
}

TEST_F(DialLogin, ModemInitLinesAndTheDriversWithoutModem) {
  set(s.modem.init2, "\"ATB0\",CR");
  ASSERT_TRUE(zeti::script_modem_init(s));
  EXPECT_EQ(lines_of(read_file(macro_path("~modinit.mak"))),
            (std::vector<std::string>{"SEND \"ATZ\",CR", "WAIT 10,\"OK\"", "SEND \"ATB0\",CR"}));
  // Removed so that the empty read below shows that the log file driver wrote no new script.
  std::remove(macro_path("~modinit.mak").c_str());
  line.driver = zeti::kLineDriverLogFile;
  EXPECT_TRUE(zeti::script_modem_init(s));
  EXPECT_EQ(read_file(macro_path("~modinit.mak")), "");
}

TEST_F(DialLogin, HangUpWithDtrWritesNoScript) {
  s.modem.hangupdtr = 1;
  line.word |= zeti::kLineDcd;
  EXPECT_TRUE(zeti::script_disconnect(s));
  EXPECT_EQ(line.hang_ups, 1);
  EXPECT_EQ(read_file(macro_path("~discon.mak")), "");
  s.modem.hangupdtr = 0;
  set(s.modem.hangup, "");
  // Online again, so the refusal below comes from the empty hangup text and not from a line that
  // is already down.
  line.word |= zeti::kLineDcd;
  EXPECT_FALSE(zeti::script_disconnect(s));  // the shell then logs out instead
}

TEST_F(DialLogin, TerminalChangeOfflineOnlyAsksTheDecoder) {
  // Offline there is no centre to ask, so the mode is requested from the decoder at once and no
  // script is written.
  EXPECT_TRUE(zeti::script_terminal_change(s));
  EXPECT_EQ(decoder.requested_mode, zeti::TerminalMode::Vt100);
  EXPECT_EQ(read_file(macro_path("~TERMCHG.MAK")), "");
  line.word |= zeti::kLineDcd;
  ASSERT_TRUE(zeti::script_terminal_change(s));
  EXPECT_EQ(port.messages.back(), zeti::kStatusToVt100);
  EXPECT_EQ(lines_of(read_file(macro_path("~TERMCHG.MAK"))),
            (std::vector<std::string>{"CLEAR DCT,CON", "SEND INI,\"707\",TER", "WAIT DCT",
                                      "SEND \"j\"", "WAIT 20,1,24,\"SH604\"", "SEND \".\",CR",
                                      "WAIT CON", "SEND \"n\""}));
  // Another host has no page 707: the mode changes as offline, no script waits.
  std::remove(macro_path("~TERMCHG.MAK").c_str());
  line.dxj = 0;
  // Set back to Cept, because the offline part above left Vt100 here and the next check would pass
  // without any change.
  decoder.requested_mode = zeti::TerminalMode::Cept;
  EXPECT_TRUE(zeti::script_terminal_change(s));
  EXPECT_EQ(decoder.requested_mode, zeti::TerminalMode::Vt100);
  EXPECT_EQ(read_file(macro_path("~TERMCHG.MAK")), "");
}

TEST_F(DialLogin, SentTextsAreQuotedAndSplitOverLines) {
  std::string longer(150, 'a');
  // The list ends at its empty text: "never" behind it does not reach the script, which has just
  // five lines.
  ASSERT_TRUE(zeti::script_send_texts(s, "eins\"\r\nCALL X", {longer, "", "never"}));
  std::vector<std::string> got = lines_of(read_file(macro_path("~SENDTXT.MAK")));
  ASSERT_EQ(got.size(), 5u);
  // CR and LF become \015 and \012 inside the quotes. Written raw, they would start a new macro
  // line and CALL X would run as a command.
  EXPECT_EQ(got[2], "SEND \"eins\\\"\\015\\012CALL X\"");
  EXPECT_EQ(got[3].size(), zeti::kMacroLineMax);
  // SEND, the blank and two quotes take 4 + 1 + 2 = 7 characters a line; the rest of both lines
  // must add up to the 150 letters.
  EXPECT_EQ(got[3].size() - 7 + got[4].size() - 7, 150u);
}

// On another host there is no log-in the shell can see, so the script does not wait
// for one; a VT100 host there gets the PC characters as they are, not as CEPT codes.
TEST_F(DialLogin, SentTextsToAnotherHostWaitForNoLogInAndStayUntranslatedInVt100) {
  line.dxj = 0;
  line.word |= zeti::kLineDcd;
  port.on_command = nullptr;  // online: the shell's dial does nothing
  for (zeti::TerminalMode mode : {zeti::TerminalMode::Cept, zeti::TerminalMode::Vt100}) {
    SCOPED_TRACE(static_cast<int>(mode));
    decoder.terminal_mode = mode;
    line.calls.clear();
    ASSERT_TRUE(zeti::script_send_texts(s,
                                        "Gr\x81\xe1"
                                        "e\r",
                                        {"$+\r"}));
    // Bytes outside plain ASCII are written in octal: 0x81 as \201 and 0xe1 as \341. The script is
    // the same in both modes; what differs is the translate flag of the calls.
    EXPECT_EQ(
        lines_of(read_file(macro_path("~SENDTXT.MAK"))),
        (std::vector<std::string>{"CONNECT", "SEND \"Gr\\201\\341e\\015\"", "SEND \"$+\\015\""}));
    run_to_end();
    const bool translated = mode == zeti::TerminalMode::Cept;
    EXPECT_EQ(line.calls, (std::vector<SendCall>{{SendCall::Text, translated,
                                                  "Gr\x81\xe1"
                                                  "e\r"},
                                                 {SendCall::Text, translated, "$+\r"}}));
  }
}

// Several answers are pending at once. The first tick can send just "D", as the reply "R" needs a
// DCT; the next four ticks send one answer each and the last finds nothing left.
TEST_F(SessionTest, TerminalAnswersOnePerIdleTickInOrder) {
  s.answers.dct_reply = "R";
  s.answers.dial_board = "D";
  decoder.identification_requested = true;
  s.answers.cursor_position_requested = true;
  s.answers.third_report_requested = true;
  // The decoder counts from 0 and the report from 1, so row 2 and column 9 are reported as 3;10.
  decoder.st.row = 2;
  decoder.st.column = 9;
  tick();  // no DCT yet: the reply waits
  receive("\x1a");
  tick(5);
  std::vector<SendCall> expected = {
      {SendCall::Text, true, "D"},
      {SendCall::Text, true, "R"},  // the DCT has come: its reply goes first
      {SendCall::Raw, false, "\x1f\x20\x60\x6b\x7f\x4e"},
      {SendCall::Text, true, "\x1b[3;10R"},
      {SendCall::Text, true, "999999999A"},
  };
  EXPECT_EQ(line.calls, expected);
  // In VT100 mode the same identification request is answered with an untranslated text instead of
  // the raw bytes.
  decoder.terminal_mode = zeti::TerminalMode::Vt100;
  decoder.identification_requested = true;
  tick();
  EXPECT_EQ(line.calls.back(), (SendCall{SendCall::Text, false, "\x1b[\xdcn"}));
}

}  // namespace
}  // namespace zeti_test
