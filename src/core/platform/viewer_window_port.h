// What the picture viewer needs of its window: to be made and shown, its caption, its
// client size, repainting rows, the check marks of its menu, the file dialogs and the
// clipboard. The Qt viewer window implements it; tests use a recording fake.
#pragma once

#include <string_view>

#include "display/png_file.h"
#include "platform/file_request.h"

namespace zeti {

class ViewerWindowPort {
 public:
  virtual ~ViewerWindowPort() = default;
  // Makes the window when it is not open, and shows it.
  virtual void open() = 0;
  virtual void set_caption(std::string_view text) = 0;  // cp1252
  // Gives the client area this size; false when the window keeps its size (maximised
  // or minimised). The window reports every size it gets through viewer_resize.
  virtual bool resize_client(int width, int height) = 0;
  // Repaints window rows first..last.
  virtual void invalidate_rows(int first, int last) = 0;
  virtual void menu_check(int command, bool on) = 0;
  virtual void menu_enable(int command, bool on) = 0;
  // A modal file dialog; false when the user cancelled it.
  virtual bool choose_file(const FileRequest& request, FileChoice& choice) = 0;
  // Puts the image on the clipboard; false when the clipboard could not take it.
  virtual bool clipboard_put(const RgbaImage& image) = 0;
};

}  // namespace zeti
