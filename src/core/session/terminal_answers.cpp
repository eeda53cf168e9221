/*
 * Each call sends at most one answer: the else-if chain takes the first pending request and clears
 * its text or flag, so the others wait for later calls. Without a line it returns before touching
 * them, and they stay pending.
 */
#include "session/terminal_answers.h"

#include <cstdio>

namespace zeti {

namespace {

constexpr char kVt100Identification[] = "\x1b[\xdcn";
constexpr char kCeptIdentification[] = "\x1f\x20\x60\x6b\x7f\x4e";

}  // namespace

void answer_tick(Session& s) {
  if (!s.line) return;
  TerminalAnswers& a = s.answers;
  Decoder* d = s.decoder;
  if (d && d->sub_count && !a.dct_reply.empty()) {
    --d->sub_count;
    s.line->send_text(a.dct_reply, true);
    a.dct_reply.clear();
  } else if (!a.dial_board.empty()) {
    s.line->send_text(a.dial_board, true);
    a.dial_board.clear();
  } else if (d && d->identification_requested) {
    d->identification_requested = false;
    if (d->terminal_mode == TerminalMode::Vt100)
      s.line->send_text(std::string_view(kVt100Identification, 4), false);
    else
      s.line->send_raw(std::string_view(kCeptIdentification, 6));
  } else if (a.cursor_position_requested) {
    a.cursor_position_requested = false;
    char buf[32];
    // Decoder positions count from 0, the report from 1: row 4, column 9 goes out as 5;10, and
    // without a decoder it is 1;1.
    int row = d ? d->st.row + 1 : 1, column = d ? d->st.column + 1 : 1;
    int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dR", row, column);
    s.line->send_text(std::string_view(buf, size_t(n)), true);
  } else if (a.third_report_requested) {
    a.third_report_requested = false;
    s.line->send_text("999999999A", true);
  }
}

}  // namespace zeti
