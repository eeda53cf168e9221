// What session control asks of the shell: run one of its menu commands as if the
// user had chosen it, and write the status line's message field. The shell
// implements it; tests record what was asked.
#pragma once

#include <string_view>

namespace zeti {

// The shell's commands a macro starts.
constexpr int kCommandDial = 20013;   // "Anwahl"
constexpr int kCommandLogin = 20033;  // "Login"

class CommandPort {
 public:
  virtual ~CommandPort() = default;
  // Runs the command synchronously (the dial and login commands start scripts).
  virtual void run_command(int command) = 0;
  // The message field of the status line (cp1252 text).
  virtual void status_message(std::string_view text) = 0;
};

}  // namespace zeti
