// Programs started from an argument vector without a shell, in their directory, and
// ended only while they are still the runner's own running children.
#include "platform/program_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace {

using zeti_test::read_file;

TEST(ProgramRunner, ArgumentsReachTheProgramAsTheyAreInItsDirectory) {
  zeti_test::TempDir dir;
  zeti::PosixProgramRunner runner;
  std::string error;
  // A shell would expand, split and redirect these; the program gets them verbatim.
  const int id = runner.start(
      {"sh", "-c", "printf '%s|' \"$@\" > out.txt", "x", "$HOME", "a b", ";", "*", "> y"},
      dir.path(), error);
  ASSERT_GT(id, 0) << error;
  for (int i = 0; i < 200 && read_file(dir.file("out.txt")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(read_file(dir.file("out.txt")), "$HOME|a b|;|*|> y|");

  EXPECT_EQ(runner.start({"/no/such/program.exe"}, dir.path(), error), -1);
  EXPECT_NE(error.find("kann nicht gestartet werden"), std::string::npos) << error;
}

TEST(ProgramRunner, EndSignalsOnlyARunningChild) {
  zeti::PosixProgramRunner runner;
  std::string error;
  const int id = runner.start({"sleep", "30"}, "", error);
  ASSERT_GT(id, 0) << error;
  runner.end(id);
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    runner.reap();
    gone = ::kill(id, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "the quit request ended it and the tick reaped it";
  runner.end(id);  // reaped: the id may belong to someone else now; nothing is sent
  runner.end(1);   // never a process the runner did not start
}

}  // namespace
