// The command line of the program, read and checked before any window exists: every
// option that cannot work (a missing recording, a time that is not a number, options
// that contradict each other) is refused with a German message instead of a program
// that waits forever or silently picks one.
#pragma once

#include <optional>
#include <string>

namespace zeti_qt {

struct CommandLine {
  bool help = false;
  bool demo = false;
  std::string home;             // --home DIR or --home=DIR; empty: the environment decides
  std::string play;             // --play FILE
  std::string snapshot;         // --snapshot FILE.png
  std::optional<double> after;  // --after SECONDS: the snapshot then, not at the end
  std::string macro;            // --macro NAME
};

// Reads argv. False with the message to print (exit code 2) when the line is wrong.
bool command_line_parse(int argc, char** argv, CommandLine& line, std::string& message);

}  // namespace zeti_qt
