// Starting and ending other programs. A program is started from a path and an
// argument vector, never through a shell, so no byte of a path or argument is
// interpreted; it is ended by a polite termination request, as a quit message would.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zeti {

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // argv[0] is the program (looked up in PATH when it has no slash); the program runs
  // in `directory`. The started program's id, or -1 (with `error` in German).
  virtual int start(const std::vector<std::string>& argv, const std::string& directory,
                    std::string& error) = 0;
  // Asks a program this runner started, and that still runs, to end.
  virtual void end(int id) = 0;
  // Collects programs that have ended (called by the tick).
  virtual void reap() {}
};

// posix_spawnp with the argument vector; termination by SIGTERM. Only its own
// children that have not been reaped are signalled, so a reused process id is never hit.
class PosixProgramRunner final : public ProgramRunner {
 public:
  int start(const std::vector<std::string>& argv, const std::string& directory,
            std::string& error) override;
  void end(int id) override;
  void reap() override;

 private:
  std::set<pid_t> running_;
};

}  // namespace zeti
