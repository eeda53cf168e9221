// A page window that paints nothing and writes down what the renderer asked of it:
// "invalidate L,T WxH", "update", "font 12x10"; the columns shown apart from these.
#pragma once

#include <string>
#include <vector>

#include "platform/page_window_port.h"

namespace zeti_test {

class RecordingWindow final : public zeti::PageWindowPort {
 public:
  std::vector<std::string> events;
  std::vector<zeti::PixelRect> invalidated;
  int columns = 0;  // the format's columns as last shown

  void clear() {
    events.clear();
    invalidated.clear();
  }
  void invalidate(const zeti::PixelRect& rect) override;
  void update_now() override;
  void show_font_size(std::string_view text) override;
  void show_columns(int n) override { columns = n; }
};

}  // namespace zeti_test
