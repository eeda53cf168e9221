// What the shell needs of the main window: the menu items' states and texts, the
// status line's fields, and closing the program. The Qt main window implements it;
// tests use a recording fake.
#pragma once

#include <string_view>

#include "display/png_file.h"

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

  // The tool windows (toolbar 0, status line 1, dial board 2). The arrangement lives in
  // the core's settings; these say when the front end has to follow it. Each does
  // nothing by default, so a window without tool windows need not care.
  // Closes and opens again the windows whose bit (1 << kind) is set in `reopen` (their
  // position changed), then lays all of them out anew around the page window.
  virtual void tool_windows_changed(unsigned reopen) { (void)reopen; }
  // Lays the buttons or fields inside one tool window out anew (after its details).
  virtual void tool_window_relayout(int kind) { (void)kind; }
  // A lamp of the status line (items 12204 to 12209): lit or dark.
  virtual void status_lamp(int item, bool lit) {
    (void)item;
    (void)lit;
  }
  // A toolbar button (by its command): the checked state shows it pressed.
  virtual void toolbar_check(int command, bool on) {
    (void)command;
    (void)on;
  }
  virtual void toolbar_enable(int command, bool on) {
    (void)command;
    (void)on;
  }
  // Puts the text (UTF-8) and, when given, the image on the clipboard; false when the
  // clipboard could not take them.
  virtual bool clipboard_put(std::string_view text, const RgbaImage* image) {
    (void)text;
    (void)image;
    return false;
  }
  // The selection on the page changed: the page window paints it anew.
  virtual void selection_changed() {}
  // The main window's caption (cp1252).
  virtual void set_caption(std::string_view text) { (void)text; }
};

}  // namespace zeti
