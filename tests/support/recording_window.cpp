/*
 * Writes window requests as short strings in call order, so tests can compare whole sequences.
 */
#include "support/recording_window.h"

namespace zeti_test {

void RecordingWindow::invalidate(const zeti::PixelRect& r) {
  // The rectangle is also kept whole, for checks on exact edges.
  invalidated.push_back(r);
  events.push_back("invalidate " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height()));
}

void RecordingWindow::update_now() {
  events.push_back("update");
}

void RecordingWindow::show_font_size(std::string_view text) {
  events.push_back("font " + std::string(text));
}

}  // namespace zeti_test
