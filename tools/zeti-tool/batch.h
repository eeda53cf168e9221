// Many input files in one call: one output file per input in a directory, converted by
// a pool of worker threads, with a progress line on a terminal and a summary of the
// files that failed. Each worker makes its own converter, so no decoder or renderer
// record is shared between threads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zeti_tool {

struct BatchFile {
  std::string input;
  std::string output;
};

// What converting one file gave: ok, with a warning or the reason of the failure.
struct BatchResult {
  bool ok = true;
  std::string message;
};

// Converts one file; made once per worker and called for each of its files in turn.
using BatchConverter = std::function<BatchResult(const BatchFile& file)>;

// The command-line part shared by the converting subcommands: -o, --jobs and inputs.
struct BatchArgs {
  std::vector<std::string> inputs;
  std::string output;  // -o: a file for one input, a directory for one per input
  int jobs = 0;        // --jobs; 0 takes one per processor core
};

// True when the call converts into a directory: more than one input, or -o naming an
// existing directory. Otherwise -o (or standard output) takes the one result.
bool batch_wanted(const BatchArgs& args);

enum class ArgTaken { kNo, kYes, kBad };

// Takes argv[i] into `args` when it is "-o PATH" or "--jobs N" (advancing i past the
// value), or an input that does not start with '-'. kBad, with a message on stderr,
// for a --jobs that is not 1 to 1024.
ArgTaken batch_take_arg(const char* command, int argc, char** argv, int& i, BatchArgs& args);

// The files of a conversion into directory `dir`: DIR/NAME.<extension> for an input
// NAME.cept. The directory is made when missing. False with a message on stderr when
// an input is "-", two inputs give the same output name, or `dir` is no directory.
bool batch_plan(const char* command, const std::vector<std::string>& inputs, const std::string& dir,
                const char* extension, std::vector<BatchFile>& files);

// Runs the conversion on `jobs` threads (0: one per core), reports each failure as it
// happens and lists the failed inputs at the end. The exit code: 0, or 1 when any failed.
int batch_run(const char* command, const std::vector<BatchFile>& files, int jobs,
              const std::function<BatchConverter()>& make_converter);

}  // namespace zeti_tool
