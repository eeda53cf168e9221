// The macro language: what SEND puts on the line, the field rule, the scrambled form,
// case and comments; WAIT pauses, time-outs and modem answers; CALL and the caller.
#include <gtest/gtest.h>

#include "config/quoted_text.h"
#include "config/scramble.h"
#include "session/macro_commands.h"
#include "session_fixture.h"

namespace zeti_test {
namespace {

// Scrambling comes first and quoting second: a quote or backslash among the scrambled bytes is
// escaped and cannot end the argument.
std::string scrambled_arg(std::string_view plain) {
  return "\"" + zeti::format_quoted(zeti::scramble_text(plain)) + "\"";
}

// The name becomes part of the gtest name, so it has to be unique in the table and free of blanks
// and punctuation.
struct SendCase {
  const char* name;
  std::string macro;
  std::vector<std::string> calls;  // one send_text call each, translated
};

class SendTable : public SessionTest, public ::testing::WithParamInterface<SendCase> {};

// The comparison is by call and not by joined bytes, so a line sent in two pieces fails even if
// its bytes are right.
TEST_P(SendTable, SendsTheseBytes) {
  const SendCase& c = GetParam();
  run_macro("T.MAK", c.macro);
  ASSERT_GT(run_to_end(), 0);
  std::vector<std::string> got;
  for (const SendCall& call : line.calls) {
    EXPECT_EQ(call.kind, SendCall::Text);
    EXPECT_TRUE(call.translate);
    got.push_back(call.bytes);
  }
  EXPECT_EQ(got, c.calls);
}

// Two cases need arithmetic. In the escapes, \101 is octal for A, 0x42 and 66 are both B, and 321
// keeps its low byte, 321 - 256 = 65, again A. In the long line, SEND, blank and quote take 6 of
// the 127 characters, which leaves 121 x; the missing closing quote does no harm, the rest of the
// line is dropped and the next line runs normally.
INSTANTIATE_TEST_SUITE_P(
    Macro, SendTable,
    ::testing::Values(
        SendCase{"QuotedTextAndNameInOneCall", "SEND \"ATZ\",CR\r\n", {"ATZ\r"}},
        SendCase{"FieldNotFilledEndsWithTer", "SEND %4,\"12\"\r\n", {"12\x1c"}},
        SendCase{"FilledFieldHasNoTer", "SEND %4,\"1234\"\r\n", {"1234"}},
        SendCase{"FieldCountWithoutComma", "SEND %12\"0301234567\"\r\n", {"0301234567\x1c"}},
        SendCase{"NamesAroundQuotedDigits",
                 "SEND INI,\"707\",TER\r\n",
                 {"\x13"
                  "707\x1c"}},
        SendCase{"LowerCaseCommandKeepsQuotedCase", "send \"atz\",cr\n", {"atz\r"}},
        SendCase{"SemicolonStartsAComment", "SEND \"AB\" ; \"CD\",CR\r\n", {"AB"}},
        SendCase{"EscapesNumbersAndCharacters",
                 "SEND \"\\101\\\\\\\"x\",0x42,66,'c',321,DCT\r\n",
                 {"A\\\"xBBcA\x1a"}},
        SendCase{"UnknownLinesAndCommentsAreSkipped",
                 "; a comment\r\n\r\nFOO \"X\"\r\n   SEND\t\"Y\"\r\n",
                 {"Y"}},
        SendCase{"EachLineIsOneCall", "SEND \"A\"\r\nSEND \"B\"\r\n", {"A", "B"}},
        SendCase{"LongLineIsCutAt127",
                 "SEND \"" + std::string(200, 'x') + "\"\r\nSEND \"Z\"\r\n",
                 {std::string(121, 'x'), "Z"}},
        SendCase{
            "ScrambledFieldEndsWithTer", "SEND %8,*" + scrambled_arg("abc") + "\r\n", {"abc\x1c"}},
        SendCase{"ScrambledTextWithQuoteAndBackslash",
                 "SEND *" + scrambled_arg("a\"b\\c\xfc") + "\r\n",
                 {"a\"b\\c\xfc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, ValueZeroPausesOneSecond) {
  run_macro("T.MAK", "SEND \"A\",0,\"B\"\r\n");
  tick();
  ASSERT_EQ(line.calls.size(), 1u);
  EXPECT_EQ(line.calls[0].bytes, "A");
  // A tick is a tenth of a second: nine more are still inside the pause, and the tenth sends the
  // rest.
  tick(9);
  EXPECT_EQ(line.calls.size(), 1u);
  tick();
  ASSERT_EQ(line.calls.size(), 2u);
  EXPECT_EQ(line.calls[1].bytes, "B");
}

// The pause forces out what has been collected. "1" fills one of four places and so gets TER; "2"
// after the pause no longer belongs to the field and goes out bare.
TEST_F(SessionTest, PauseInsideAFieldEndsThePartWithTer) {
  run_macro("T.MAK", "SEND %4,\"1\",0,\"2\"\r\n");
  run_to_end();
  ASSERT_EQ(line.calls.size(), 2u);
  EXPECT_EQ(line.calls[0].bytes, "1\x1c");
  EXPECT_EQ(line.calls[1].bytes, "2");
}

TEST_F(SessionTest, WaitWithOnlyANumberIsAPause) {
  run_macro("T.MAK", "WAIT 20\r\nSEND \"B\"\r\n");
  // Ticks 1 to 20 cover the two seconds, reading the line included, so the SEND comes in tick 21.
  tick(20);  // the WAIT line is read in the first tick
  EXPECT_TRUE(line.calls.empty());
  tick();
  ASSERT_EQ(line.calls.size(), 1u);
  EXPECT_EQ(line.calls[0].bytes, "B");
}

TEST_F(SessionTest, TextWaitContinuesWhenTheTextArrives) {
  run_macro("T.MAK", "WAIT 30,\"Bitte\"\r\nSEND \"OK\"\r\n");
  tick(5);
  // The time left is shown in whole seconds, rounded down: somewhat more than 2.5 s reads as 2 s.
  EXPECT_EQ(port.messages.back(), "Warten auf \"Bitte\"; 2 s");
  // The awaited text may stand in the middle of other output, here behind a form feed and before
  // more letters.
  receive("\x0c Bitte w\xe4hlen");
  tick(2);
  EXPECT_EQ(line.all_sent(), "OK");
  EXPECT_EQ(port.messages.back(), zeti::kStatusWaitDone);
}

TEST_F(SessionTest, TextWaitTimeOutEndsTheMacro) {
  run_macro("T.MAK", "WAIT 30,\"Bitte\"\r\nSEND \"OK\"\r\n");
  EXPECT_EQ(run_to_end(), 31);  // times out in tick 30, the file closes in the next
  EXPECT_TRUE(line.calls.empty());
  // A text that does not come leaves the result at 0, unlike the time-outs of WAIT ONL and WAIT
  // LOG.
  EXPECT_EQ(s.result, 0);
}

TEST_F(SessionTest, CalledMacroThatTimesOutLetsTheCallerContinue) {
  // The time-out ends SUB.MAK alone, so its own SEND is skipped while the caller goes on. The call
  // also shows that a name may stand without quotes, in lower case and without its extension.
  write_macro("SUB.MAK", "WAIT 5,\"NIE\"\r\nSEND \"skipped\"\r\n");
  run_macro("MAIN.MAK", "SEND \"before\"\r\ncall sub\r\nSEND \"after\"\r\n");
  ASSERT_GT(run_to_end(), 0);
  EXPECT_EQ(line.all_sent(), "beforeafter");
}

// A CALL whose file does not exist counts as finished, and the caller continues with its next
// line.
TEST_F(SessionTest, MissingCalledMacroIsDropped) {
  run_macro("MAIN.MAK", "CALL \"NOPE\"\r\nSEND \"after\"\r\n");
  ASSERT_GT(run_to_end(), 0);
  EXPECT_EQ(line.all_sent(), "after");
}

TEST_F(SessionTest, MacroCallingItselfStopsAtTheDepthLimit) {
  run_macro("SELF.MAK", "SEND \"x\"\r\nCALL SELF\r\n");
  ASSERT_GT(run_to_end(), 0);
  // The outermost macro sends one x and each permitted nested call one more, which gives the limit
  // plus one. The call beyond it is refused, and the macros then end one after another.
  EXPECT_EQ(line.all_sent(), std::string(zeti::kMacroDepthMax + 1, 'x'));
}

struct ModemAnswerCase {
  const char* answer;
  uint8_t result;
};

class ModemAnswers : public SessionTest, public ::testing::WithParamInterface<ModemAnswerCase> {};

// The wait would allow 30 seconds, but a failure answer ends the macro within two ticks and skips
// the SEND.
TEST_P(ModemAnswers, WaitOnlEndsTheMacroWithTheResult) {
  run_macro("T.MAK", "WAIT ONL,300\r\nSEND \"never\"\r\n");
  // The WAIT has to be read before the answer arrives.
  tick();
  receive(std::string("\r\n") + GetParam().answer + "\r\n");
  EXPECT_EQ(run_to_end(5), 2);  // at once
  EXPECT_EQ(s.result, GetParam().result);
  EXPECT_TRUE(line.calls.empty());
}

// The results stand here as plain numbers, so a renumbered constant is noticed.
INSTANTIATE_TEST_SUITE_P(Macro, ModemAnswers,
                         ::testing::Values(ModemAnswerCase{"NO CARRIER", 3},
                                           ModemAnswerCase{"ERROR", 4}, ModemAnswerCase{"VOICE", 5},
                                           ModemAnswerCase{"NO DIALTONE", 6},
                                           ModemAnswerCase{"BUSY", 7},
                                           ModemAnswerCase{"NO ANSWER", 8}));

TEST_F(SessionTest, ConnectAnswerPutsTheLineOnline) {
  run_macro("T.MAK", "WAIT ONL,300\r\nSEND \"on\"\r\n");
  tick();
  EXPECT_EQ(port.messages.back(), "Warten auf Verbindung; 30 s");
  // The echoed dial command comes first and must not count as an answer; CONNECT is recognised
  // with the speed behind it.
  receive("ATD01910\r\r\nCONNECT 2400\r\n");
  run_to_end(5);
  EXPECT_TRUE(zeti::line_is_online(line));
  EXPECT_EQ(line.all_sent(), "on");
  EXPECT_EQ(s.result, 0);
}

TEST_F(SessionTest, OnlineTimeOutGivesResult8AndLoginTimeOut9) {
  run_macro("T.MAK", "WAIT ONL,3\r\n");
  run_to_end();
  EXPECT_EQ(s.result, zeti::kResultNoAnswer);
  // Cleared so that the second check cannot pass on what the first wait left.
  s.result = 0;
  // WAIT LOG needs a line that is online; offline it fails at once and the time-out would not be
  // tested.
  line.word |= zeti::kLineDcd;
  run_macro("T.MAK", "WAIT LOG,3\r\nSEND \"x\"\r\n");
  run_to_end();
  EXPECT_EQ(s.result, zeti::kResultNoLogin);
  EXPECT_TRUE(line.calls.empty());
}

// No time is given and none is needed: without a connection a log-in cannot come, so the macro
// ends in two ticks.
TEST_F(SessionTest, LoginWaitFailsAtOnceWhenOffline) {
  run_macro("T.MAK", "WAIT LOG\r\n");
  EXPECT_EQ(run_to_end(5), 2);
  EXPECT_EQ(s.result, zeti::kResultNoLogin);
}

TEST_F(SessionTest, WaitDctTakesOneDctAndClearDctForgetsOldOnes) {
  // Both DCTs arrive before the macro starts and are counted. The first WAIT takes one, CLEAR DCT
  // drops the other, and without it the second WAIT would be met at once.
  receive("\x1a\x1a");
  run_macro("T.MAK", "WAIT DCT\r\nSEND \"1\"\r\nCLEAR DCT\r\nWAIT DCT,50\r\nSEND \"2\"\r\n");
  tick(4);
  EXPECT_EQ(line.all_sent(), "1");
  EXPECT_EQ(port.messages.back(), "Warten auf DCT; 5 s");
  EXPECT_EQ(decoder.sub_count, 0);
  receive("\x1a");
  tick(2);
  EXPECT_EQ(line.all_sent(), "12");
}

// CON in CEPT mode and the cursor-on sequence in VT100 mode are what WAIT CON takes.
struct CursorOnCase {
  const char* name;
  zeti::TerminalMode mode;
  std::string bytes;
};

class CursorOn : public SessionTest, public ::testing::WithParamInterface<CursorOnCase> {};

TEST_P(CursorOn, WaitConTakesIt) {
  // The mode comes first, because it decides how the decoder reads the bytes that follow.
  zeti::set_terminal_mode(decoder, GetParam().mode);
  receive(GetParam().bytes);
  run_macro("T.MAK", "WAIT CON,50\r\nSEND \"x\"\r\n");
  tick(2);
  EXPECT_EQ(line.all_sent(), "x");
  // A met WAIT CON uses up the count, so the later one cannot be met by the same cursor-on.
  EXPECT_EQ(decoder.cursor_on_count, 0);
  receive(GetParam().bytes);
  run_macro("T.MAK", "CLEAR CON\r\nWAIT CON,5\r\nSEND \"y\"\r\n");
  run_to_end();
  // Still without y: CLEAR CON dropped the second cursor-on, and the half second of the wait
  // passed.
  EXPECT_EQ(line.all_sent(), "xy") << "forgotten: the wait ran out";
  EXPECT_EQ(port.messages.back(), "Warten auf CON; 0 s");
}

INSTANTIATE_TEST_SUITE_P(Macro, CursorOn,
                         ::testing::Values(CursorOnCase{"Cept", zeti::TerminalMode::Cept, "\x11"},
                                           CursorOnCase{"Vt100", zeti::TerminalMode::Vt100,
                                                        "\x1b[?25h"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, AMetCursorPositionKeepsTheTimeOut) {
  decoder.st.column = 0;
  decoder.st.row = 5;
  // The macro counts column and row from 1, the decoder from 0, so 1,24 means column 0 and row 23.
  // In the status a coordinate that is met shows as 0.
  run_macro("T.MAK", "WAIT 20,1,24\r\nSEND \"x\"\r\n");
  tick();
  EXPECT_EQ(port.messages.back(), "Warten auf CUR 0,24; 2 s");  // the column is met
  tick();
  EXPECT_EQ(port.messages.back(), "Warten auf CUR 0,24; 1 s");
  decoder.st.row = 23;
  // Ticks so far are 1 + 1 + 18 = 20, the full two seconds, hence nothing is sent yet although
  // both coordinates are met.
  tick(18);
  EXPECT_EQ(line.all_sent(), "") << "met, but the wait lasts its two seconds";
  tick(2);
  EXPECT_EQ(line.all_sent(), "x");
}

TEST_F(SessionTest, ACursorAlreadyInPlaceStillTimesOutAWaitForText) {
  // The terminal change's wait: with the cursor at column 1 of row 24 and no "SH604"
  // the macro ends after two seconds.
  decoder.st.column = 0;
  decoder.st.row = 23;
  run_macro("T.MAK", "WAIT 20,1,24,\"SH604\"\r\nSEND \"never\"\r\n");
  // Twenty ticks for the time-out and one in which the file closes.
  EXPECT_EQ(run_to_end(40), 21);
  EXPECT_TRUE(line.calls.empty());
}

// DCTX is not taken for DCT, so the number is all that is left of the line and it acts as a pause
// of half a second.
TEST_F(SessionTest, KeywordsCountOnlyBeforeASeparator) {
  run_macro("T.MAK", "WAIT DCTX,5\r\nSEND \"x\"\r\n");
  EXPECT_GT(run_to_end(10), 0);  // only the pause: no DCT is awaited
  EXPECT_EQ(line.all_sent(), "x");
}

// Both commands reach the port as numbers, in the order of their lines.
TEST_F(SessionTest, ConnectAndLoginRunTheShellCommands) {
  run_macro("T.MAK", "CONNECT\r\nLOGIN\r\n");
  run_to_end();
  EXPECT_EQ(port.commands, (std::vector<int>{zeti::kCommandDial, zeti::kCommandLogin}));
}

TEST_F(SessionTest, MacroFileThatCannotBeOpenedIsDropped) {
  // Starting succeeds even for a missing file, because the file is opened in the first tick; that
  // tick drops the macro, so the run takes one.
  ASSERT_TRUE(zeti::macro_start(s, "MISSING.MAK"));
  EXPECT_EQ(run_to_end(3), 1);
  EXPECT_TRUE(line.calls.empty());
}

}  // namespace
}  // namespace zeti_test
