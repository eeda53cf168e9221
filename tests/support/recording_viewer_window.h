// A viewer window that writes down what the viewer asked of it and answers its file
// dialogs and the clipboard as the test says. Its client area takes every size asked
// for, unless it is held (a maximised window), and reports it back as a window does.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picture/viewer.h"
#include "platform/viewer_window_port.h"

namespace zeti_test {

struct RecordingViewerWindow final : zeti::ViewerWindowPort {
  zeti::Viewer* viewer = nullptr;  // gets the sizes
  int opened = 0;
  std::string caption;
  std::vector<std::pair<int, int>> sizes_asked;
  bool held = false;  // maximised: the size stays
  std::vector<std::pair<int, int>> invalidated;
  std::map<int, bool> checked, enabled;
  std::vector<zeti::FileRequest> requests;
  std::function<bool(const zeti::FileRequest&, zeti::FileChoice&)> answer;  // none: cancelled
  bool clipboard_works = true;
  zeti::RgbaImage clipboard;

  void open() override { ++opened; }
  void set_caption(std::string_view text) override { caption = std::string(text); }
  bool resize_client(int width, int height) override {
    sizes_asked.emplace_back(width, height);
    if (held) return false;
    if (viewer) zeti::viewer_resize(*viewer, width, height);
    return true;
  }
  void invalidate_rows(int first, int last) override { invalidated.emplace_back(first, last); }
  void menu_check(int command, bool on) override { checked[command] = on; }
  void menu_enable(int command, bool on) override { enabled[command] = on; }
  bool choose_file(const zeti::FileRequest& request, zeti::FileChoice& choice) override {
    requests.push_back(request);
    return answer && answer(request, choice);
  }
  bool clipboard_put(const zeti::RgbaImage& image) override {
    if (clipboard_works) clipboard = image;
    return clipboard_works;
  }
};

}  // namespace zeti_test
