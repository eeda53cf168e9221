// What the shell needs of the main window: the menu items' states and texts, the
// status line's fields, and closing the program. The Qt main window implements it;
// tests use a recording fake.
#pragma once

#include <string_view>

namespace zeti {

// The status line's fields.
enum class StatusField { Message, Font, Mode, Cps, Costs, Date, Time, OnlineTime };

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  virtual void menu_enable(int command, bool on) = 0;
  virtual void menu_check(int command, bool on) = 0;
  virtual void menu_text(int command, std::string_view text) = 0;  // cp1252
  virtual void status_text(StatusField field, std::string_view text) = 0;
  // Resizes the main window so that the page window's client area gets this size.
  virtual void resize_page_window(int width, int height) = 0;
  // The main window is to close (the program ends once the shell has stopped).
  virtual void close() = 0;
};

}  // namespace zeti
