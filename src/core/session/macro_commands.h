// The six macro commands and the per-tick work of the states they leave:
//   SEND [%n][*"scrambled"] values   sending: values up to the next pause per tick
//   CLEAR DCT|CON ...                 clears the DCT or cursor-on count
//   WAIT DCT CON ONL LOG [timer [column [row]]] ["text"]
//                                     waiting: until every condition is met or the
//                                     time-out (tenths of a second) runs out
//   CONNECT, LOGIN                    the shell's dial or login command, next tick
//   CALL name                         runs NAME.MAK, then goes on with the next line
#pragma once

#include <string>
#include <string_view>

#include "session/session.h"

namespace zeti {

// Starts the command of one macro line; unknown commands are skipped. False when the
// command word is none of the six.
bool macro_start_command(Session& s, std::string_view command, std::string_view arguments);

// The sending state for one tick: appends the bytes to send to `out`.
void macro_send_step(Session& s, std::string& out);

// The waiting state for one tick.
void macro_wait_step(Session& s);

// The status line texts of the waiting state ("Zeti V1.99" when a wait is met).
constexpr const char* kStatusWaitDone = "Zeti V1.99";

}  // namespace zeti
