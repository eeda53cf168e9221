/*
 * Converts many files on several threads and gathers the outcome. batch_take_arg fills BatchArgs,
 * batch_wanted judges them, batch_plan pairs each input with its output path, and batch_run
 * converts the pairs. The workers share one BatchState: an atomic counter deals out file indices,
 * each result slot is written by one worker, and a mutex guards stderr and the totals.
 */
#include "batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace zeti_tool {

namespace {

// What the workers share while they run; lives on batch_run's stack.
struct BatchState {
  // Results get their full size up front, so workers can write separate slots without the vector
  // moving. `files` is a reference and must outlive the state.
  explicit BatchState(const std::vector<BatchFile>& f) : files(f), results(f.size()) {}
  const std::vector<BatchFile>& files;
  std::vector<BatchResult> results;
  std::atomic<size_t> next{0};
  std::mutex report;  // stderr and the counters below
  size_t done = 0;
  size_t failed = 0;
  bool terminal = false;
};

// Drops the folder and the last extension: "in/a.b.cept" with "txt" becomes "a.b.txt". Without a
// slash, npos + 1 wraps to 0 and keeps the whole name. A leading dot is not taken for an
// extension, so ".x" becomes ".x.txt".
std::string output_name(const std::string& input, const char* extension) {
  std::string name = input.substr(input.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name + "." + extension;
}

void report(BatchState& s, const char* command, size_t index) {
  const BatchResult& r = s.results[index];
  std::lock_guard<std::mutex> lock(s.report);
  ++s.done;
  if (!r.ok) ++s.failed;
  // Clears the progress line so that a message does not run into it.
  if (s.terminal) std::fputs("\r\033[K", stderr);
  if (!r.message.empty()) std::fprintf(stderr, "zeti-tool %s: %s\n", command, r.message.c_str());
  if (s.terminal) {
    std::fprintf(stderr, "%zu von %zu Dateien", s.done, s.files.size());
    if (s.failed) std::fprintf(stderr, ", %zu fehlgeschlagen", s.failed);
    if (s.done == s.files.size()) std::fputc('\n', stderr);
  }
}

// `make` runs on each worker's own thread, so it must tolerate concurrent calls. Every worker ends
// by drawing one index past the end: with 3 files and 2 workers, 3 and 4 are the stopping draws.
void work(BatchState& s, const char* command, const std::function<BatchConverter()>& make) {
  BatchConverter convert = make();
  for (size_t i; (i = s.next.fetch_add(1)) < s.files.size();) {
    s.results[i] = convert(s.files[i]);
    report(s, command, i);
  }
}

}  // namespace

bool batch_wanted(const BatchArgs& args) {
  struct stat st;
  return args.inputs.size() > 1 ||
         (!args.output.empty() && ::stat(args.output.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// A trailing "-o" or "--jobs" without a value ends in kNo, while a lone "-" counts as an input.
ArgTaken batch_take_arg(const char* command, int argc, char** argv, int& i, BatchArgs& args) {
  const std::string a = argv[i];
  const bool has_value = i + 1 < argc;
  if (a == "-o" && has_value) {
    args.output = argv[++i];
  } else if (a == "--jobs" && has_value) {
    const char* text = argv[++i];
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // Rejects no digits, trailing text such as "4x", and overflow, which strtol clamps to a value
    // outside the range.
    if (end == text || *end || n < 1 || n > 1024) {
      std::fprintf(stderr, "zeti-tool %s: --jobs erwartet eine Zahl von 1 bis 1024, nicht \"%s\"\n",
                   command, text);
      return ArgTaken::kBad;
    }
    args.jobs = static_cast<int>(n);
  } else if (a.size() > 1 && a[0] == '-') {
    return ArgTaken::kNo;
  } else {
    args.inputs.push_back(a);
  }
  return ArgTaken::kYes;
}

bool batch_plan(const char* command, const std::vector<std::string>& inputs, const std::string& dir,
                const char* extension, std::vector<BatchFile>& files) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 && ::mkdir(dir.c_str(), 0755) != 0) {
    std::fprintf(stderr, "zeti-tool %s: Verzeichnis %s nicht anlegbar\n", command, dir.c_str());
    return false;
  }
  // Asks again because the first call may have found a plain file or nothing at all.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr,
                 "zeti-tool %s: -o %s ist kein Verzeichnis; bei mehreren Eingaben nennt -o das "
                 "Verzeichnis der Ausgaben\n",
                 command, dir.c_str());
    return false;
  }
  // Output names drop the input's folder, so a/x.cept and b/x.cept would collide. On failure
  // `files` may already hold earlier entries.
  std::set<std::string> names;
  for (const std::string& input : inputs) {
    if (input == "-") {
      std::fprintf(stderr, "zeti-tool %s: die Standardeingabe (\"-\") geht nur mit einer Eingabe\n",
                   command);
      return false;
    }
    const std::string name = output_name(input, extension);
    if (!names.insert(name).second) {
      std::fprintf(stderr, "zeti-tool %s: zwei Eingaben ergäben dieselbe Ausgabe %s (%s)\n",
                   command, name.c_str(), input.c_str());
      return false;
    }
    files.push_back({input, dir + "/" + name});
  }
  return true;
}

int batch_run(const char* command, const std::vector<BatchFile>& files, int jobs,
              const std::function<BatchConverter()>& make_converter) {
  BatchState s(files);
  s.terminal = ::isatty(STDERR_FILENO) == 1;
  size_t threads = jobs > 0 ? static_cast<size_t>(jobs) : std::thread::hardware_concurrency();
  // hardware_concurrency may return 0, hence the lower bound of 1. Three files on eight cores use
  // three threads.
  threads = std::max<size_t>(1, std::min(threads, files.size()));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread is a worker too.
  for (size_t t = 1; t < threads; ++t)
    pool.emplace_back(work, std::ref(s), command, std::cref(make_converter));
  work(s, command, make_converter);
  // Joining comes first: only then can `failed` and the results be read without the lock, and `s`
  // must outlive the threads.
  for (std::thread& t : pool) t.join();
  if (!s.failed) return 0;
  std::fprintf(stderr, "zeti-tool %s: %zu von %zu Dateien nicht umgewandelt:\n", command, s.failed,
               files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (!s.results[i].ok) std::fprintf(stderr, "  %s\n", files[i].input.c_str());
  return 1;
}

}  // namespace zeti_tool
