/*
 * Starts child processes and keeps their ids in running_ until waitpid has collected them. start
 * adds an id, reap removes it, and end consults the set before it signals.
 */
#include "platform/program_runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace zeti {

int PosixProgramRunner::start(const std::vector<std::string>& argv, const std::string& directory,
                              std::string& error) {
  if (argv.empty() || argv[0].empty()) {
    error = "Kein Programm angegeben.";
    return -1;
  }
  // The pointers borrow the strings of argv, which outlive the spawn call; the closing null ends
  // the vector.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
  if (rc != 0) {
    error = std::string("Das Programm kann nicht gestartet werden: ") + std::strerror(rc);
    return -1;
  }
  running_.insert(pid);
  return static_cast<int>(pid);
}

void PosixProgramRunner::end(int id) {
  // Collecting first drops children that have ended, so their ids are no longer signalled.
  reap();
  if (running_.count(static_cast<pid_t>(id))) ::kill(static_cast<pid_t>(id), SIGTERM);
}

void PosixProgramRunner::reap() {
  for (auto it = running_.begin(); it != running_.end();) {
    int status = 0;
    const pid_t r = ::waitpid(*it, &status, WNOHANG);
    if (r == *it || (r < 0 && errno == ECHILD))
      it = running_.erase(it);
    else
      ++it;
  }
}

}  // namespace zeti
