// The terminal's automatic answers, sent by the macro tick whenever no macro command
// is active; the first pending one of these per tick:
//   1. a DCT arrived and a DCT reply text waits: the text;
//   2. a dial-board text waits: the text;
//   3. identification requested: ESC [ 0xDC n in VT100 mode (untranslated), else
//      US 0x20 0x60 0x6B 0x7F 0x4E raw;
//   4. cursor position requested: ESC [ row ; column R (1-based);
//   5. third report requested: "999999999A".
#pragma once

#include "session/session.h"

namespace zeti {

void answer_tick(Session& s);

}  // namespace zeti
