// The provider-resource command sequences through the decoder: what each form asks
// for, the escapes of a text argument, the bytes that drop the rest of a sequence, and
// the recognition switched off.
#include "download/zrip_parser.h"

#include <gtest/gtest.h>

#include "decoder/decoder.h"

namespace {

// Records the parser's calls as lines.
struct Calls {
  std::string log;
  static void open(void* c, std::string_view p, std::string_view s, uint16_t n) {
    static_cast<Calls*>(c)->log +=
        "open " + std::string(p) + " " + std::string(s) + " " + std::to_string(n) + "\n";
  }
  static void execute(void* c, const zeti::ZripCommand& cmd, std::string_view p,
                      std::string_view s) {
    std::string line = std::string("exec ") + cmd.command + " " + std::to_string(cmd.item);
    if (cmd.kind == zeti::ZripArgument::Number) line += " =" + std::to_string(cmd.number);
    if (cmd.kind == zeti::ZripArgument::Text) line += " \"" + cmd.text + "\"";
    if (cmd.command == '.') line += " " + std::string(p) + ":" + std::string(s);
    static_cast<Calls*>(c)->log += line + "\n";
  }
  static void close(void* c) { static_cast<Calls*>(c)->log += "close\n"; }
  static void target(void* c, std::string_view p) {
    static_cast<Calls*>(c)->log += "target " + std::string(p) + "\n";
  }
};

// The stream fed whole and byte by byte: the parser never reads ahead, so the calls
// are the same.
std::string parse(const std::string& stream, bool enabled = true) {
  std::string logs[2];
  for (int split = 0; split < 2; ++split) {
    zeti::Decoder d;
    zeti::decoder_init(d, nullptr);
    Calls calls;
    zeti::ZripParser p;
    p.ops = {Calls::open, Calls::execute, Calls::close, Calls::target};
    p.context = &calls;
    p.enabled = enabled;
    zeti::zrip_attach(p, d);
    if (split)
      for (char c : stream) zeti::decode_byte(d, uint8_t(c));
    else
      zeti::decode_bytes(d, reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    logs[split] = calls.log;
  }
  EXPECT_EQ(logs[0], logs[1]) << "split feeding differs";
  return logs[0];
}

const std::string US = "\x1f";
const std::string ZRIP = "\x1f!";

TEST(ZripParser, CommandForms) {
  struct Case {
    std::string sequence, calls;
  } cases[] = {
      {"ACME", "open ACME STANDARD 0\n"},
      {"acme", "open ACME STANDARD 0\n"},
      {"AcMe_1", "open ACME_1 STANDARD 0\n"},
      {"ACMEPROVIDER", "open ACMEPROV STANDARD 0\n"},
      {"ACME:KATALOG.3", "open ACME KATALOG 3\n"},
      {"ACME:katalogsammlung", "open ACME KATALOGS 0\n"},
      {"ACME:", "open ACME  0\n"},
      {"ACME.7", "open ACME  7\n"},
      {"ACME.7+5", "open ACME  7\nexec + 5\n"},
      {"ACME:K+5", "exec + 5\n"},  // no command pending: the name is only parsed
      {"ACME:*", "target ACME\n"},
      {"ACME:*.3+5", "target ACME\n"},  // the rest is dropped
      {"", "close\n"},
      {"+5", "exec + 5\n"},
      {"-5", "exec - 5\n"},
      {"?12", "exec ? 12\n"},
      {"+1+2-3?4", "exec + 1\nexec + 2\nexec - 3\nexec ? 4\n"},
      {"+7=\"Hallo Welt\"", "exec + 7 \"Hallo Welt\"\n"},
      {"+7=\"offen", "exec + 7 \"offen\"\n"},  // the US ends the text
      {"+7=\"A\"+8", "exec + 7 \"A\"\nexec + 8\n"},
      {"+3=42", "exec + 3 =42\n"},
      {"+3=42-4", "exec + 3 =42\nexec - 4\n"},
      {"+3=", "exec + 3\n"},
      {"+3=4x+5", ""},          // a bad byte in a number drops the rest
      {"+3=x+5", ""},           // and in an argument
      {"ACME.3x+5", ""},        // and after '.'
      {"+5x+6", "exec + 6\n"},  // a bad byte after an item drops that command only
      {"65535+1", "exec + 1\n"},
      {"+65537", "exec + 1\n"},  // items are 16-bit
      {"+1=\"ABCDEF\"+1=\"AB\"", "exec + 1 \"ABCDEF\"\nexec + 1 \"AB\"\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(ZRIP + c.sequence + US), c.calls) << c.sequence;
}

TEST(ZripParser, TextEscapes) {
  struct Case {
    std::string escaped, text;
  } cases[] = {
      {"\\\"\\\\", "\"\\"},
      {"\\#\\*\\d\\D", "\x1c\x13\x1a\x1a"},
      {"\\n\\N\\r\\R", "\n\n\r\r"},
      {"\\x41\\X6a", "Aj"},
      {"\\101\\0411", "A!1"},
      {"a\\x4", ""},   // the US inside an escape: nothing is executed
      {"a\\q b", ""},  // an unknown escape drops the rest
      {"a\\x4g", ""},
      {"a\\18", ""},
  };
  for (const Case& c : cases) {
    const std::string expected = c.text.empty() ? "" : "exec + 1 \"" + c.text + "\"\n";
    EXPECT_EQ(parse(ZRIP + "+1=\"" + c.escaped + (c.text.empty() ? "" : "\"") + US), expected)
        << c.escaped;
  }
}

TEST(ZripParser, LongTextWrapsAndTheSequenceEndsAtTheNextUnit) {
  std::string long_text(300, 'x');
  long_text.replace(256, 3, "abc");
  const std::string calls = parse(ZRIP + "+1=\"" + long_text + "\"" + US);
  ASSERT_EQ(calls.size(), std::string("exec + 1 \"\"\n").size() + 256);
  EXPECT_EQ(calls.substr(10, 3), "abc") << "bytes after 256 wrap to the start";
  // After the sequence the US begins the next unit: a cursor position, another command.
  EXPECT_EQ(parse(ZRIP + "+1" + "\x1f\x41\x41" + ZRIP + "-2" + US), "exec + 1\nexec - 2\n");
}

TEST(ZripParser, RecognitionOffPassesOverTheCommand) {
  EXPECT_EQ(parse(ZRIP + "ACME" + US, false), "");
  zeti::Decoder d;
  zeti::decoder_init(d, nullptr);
  zeti::ZripParser p;
  p.enabled = false;
  zeti::zrip_attach(p, d);
  zeti::decode_bytes(d, reinterpret_cast<const uint8_t*>("\x1f!"), 2);
  EXPECT_EQ(d.state, zeti::state_unit_separator) << "the next byte reads as after a US";
}

}  // namespace
