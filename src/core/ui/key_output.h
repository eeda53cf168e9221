// Where the key mapping's results go. The shell connects this to the transport's
// send operation and to the main window's command queue.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zeti {

class KeyOutput {
 public:
  virtual ~KeyOutput() = default;
  // One or two bytes of a character key, to the line unconverted.
  virtual void send_raw(const uint8_t* bytes, size_t count) = 0;
  // A menu command, handled as if its menu item had been chosen.
  virtual void post_command(int command) = 0;
};

}  // namespace zeti
