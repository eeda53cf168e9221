// The program's command line: every line that used to hang or choose silently is
// refused with a message (exit code 2), and the good ones give what they ask for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "support/temp_dir.h"

namespace {

using zeti_qt::CommandLine;
using zeti_test::TempDir;

bool parse(std::vector<std::string> args, CommandLine& line, std::string& message) {
  args.insert(args.begin(), "zeti");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return zeti_qt::command_line_parse(static_cast<int>(argv.size()), argv.data(), line, message);
}

TEST(CommandLine, LinesThatCannotWorkAreRefusedWithAMessage) {
  TempDir tmp;
  const std::string log = tmp.file("ZETI0001.LOG");
  ASSERT_TRUE(zeti_test::write_file(log, "LY2"));
  const std::string png = tmp.file("page.png");
  const std::string long_path = tmp.path() + "/" + std::string(128, 'a');
  struct Case {
    std::vector<std::string> args;
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {{"--play", tmp.file("missing.LOG")}, "Aufzeichnung \""},
      {{"--play", tmp.path()}, "ist ein Verzeichnis"},
      {{"--play", "/dev/null"}, "keine gewöhnliche Datei"},
      {{"--play", long_path}, "länger als 127 Zeichen"},
      {{"--snapshot", png}, "--snapshot ohne --play oder --demo braucht --after"},
      {{"--snapshot", png, "--play", log, "--after", "-1"}, "nicht \"-1\""},
      {{"--snapshot", png, "--play", log, "--after", "abc"}, "nicht \"abc\""},
      {{"--snapshot", png, "--play", log, "--after", "nan"}, "nicht \"nan\""},
      {{"--snapshot", png, "--play", log, "--after", "inf"}, "nicht \"inf\""},
      {{"--snapshot", png, "--play", log, "--after", "1e400"}, "nicht \"1e400\""},
      {{"--snapshot", png, "--play", log, "--after", "5s"}, "nicht \"5s\""},
      {{"--snapshot", png, "--play", log, "--after", ""}, "nicht \"\""},
      {{"--after", "3"}, "--after gilt nur zusammen mit --snapshot"},
      {{"--demo", "--play", log}, "--demo und --play schließen einander aus"},
      {{"--home", ""}, "--home braucht einen Wert"},
      {{"--home="}, "--home braucht ein Verzeichnis"},
      {{"--macro", ""}, "--macro braucht einen Wert"},
      {{"--snapshot", ""}, "--snapshot braucht einen Wert"},
      {{"--play"}, "--play braucht einen Wert"},
      {{"--after"}, "--after braucht einen Wert"},
      {{"--colour"}, "unbekannte Option \"--colour\""},
      {{"extra"}, "unbekannte Option \"extra\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    CommandLine line;
    std::string message;
    EXPECT_FALSE(parse(c.args, line, message));
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(CommandLine, GoodLinesGiveWhatTheyAskFor) {
  TempDir tmp;
  const std::string log = tmp.file("ZETI0001.LOG");
  ASSERT_TRUE(zeti_test::write_file(log, "LY2"));
  CommandLine line;
  std::string message;
  // A snapshot of the start page needs no recording once it has a time.
  ASSERT_TRUE(parse({"--snapshot", "a.png", "--after", "0"}, line, message)) << message;
  EXPECT_EQ(line.snapshot, "a.png");
  ASSERT_TRUE(line.after.has_value());
  EXPECT_EQ(*line.after, 0.0);
  EXPECT_TRUE(line.play.empty());

  ASSERT_TRUE(parse({"--home", tmp.path(), "--play", log, "--snapshot", "b.png", "--after", "2.5",
                     "--macro", "START"},
                    line, message))
      << message;
  EXPECT_EQ(line.home, tmp.path());
  EXPECT_EQ(line.play, log);
  EXPECT_EQ(*line.after, 2.5);
  EXPECT_EQ(line.macro, "START");

  ASSERT_TRUE(parse({"--home=" + tmp.path(), "--demo", "--snapshot", "c.png"}, line, message))
      << message;
  EXPECT_TRUE(line.demo);
  EXPECT_FALSE(line.after.has_value());  // at the end of the demo
  EXPECT_EQ(line.home, tmp.path());

  // A bare name is the file in the current directory, not one of that name in the home.
  char cwd[4096];
  ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
  ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
  const bool bare = parse({"--play", "ZETI0001.LOG"}, line, message);
  ASSERT_EQ(::chdir(cwd), 0);
  ASSERT_TRUE(bare) << message;
  EXPECT_EQ(line.play, "./ZETI0001.LOG");

  ASSERT_TRUE(parse({"--colour", "--help"}, line, message));  // the help wins over the rest
  EXPECT_TRUE(line.help);
}

}  // namespace
