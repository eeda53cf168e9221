// The macro tick, about ten times a second:
//   1. no file open: open the named file, or resume the saved caller;
//   2. a file open and idle: read its next line and start the command (at the end
//      of the file close it; the next tick resumes the caller);
//   3. run the state: sending, waiting, dial, log in, or, when idle, the terminal's
//      automatic answers;
//   4. send what the tick collected with send_text (translated) in one piece.
#pragma once

#include "session/session.h"

namespace zeti {

void macro_tick(Session& s);

// True while a macro file is being run or waits to be opened.
bool macro_running(const Session& s);

}  // namespace zeti
