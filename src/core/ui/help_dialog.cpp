#include "ui/help_dialog.h"

#include <fstream>
#include <iterator>

#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

// The layout after a size change, in the units of the size event: the text above a
// strip of 32 for the buttons, which keep their sizes 30 above the bottom edge, "Ok!"
// 8 from the right edge and "Abbruch" 8 to the left of it.
void help_layout(Dialog& dlg, int w, int h) {
  dlg.move_item(kHelpText, {0, 0, w, h - 32 > 0 ? h - 32 : 0});
  const ItemRect ok = dlg.item_rect(kIdOk), cancel = dlg.item_rect(kIdCancel);
  dlg.move_item(kIdOk, {w - ok.cx - 8, h - 30, ok.cx, ok.cy});
  dlg.move_item(kIdCancel, {w - ok.cx - cancel.cx - 16, h - 30, cancel.cx, cancel.cy});
}

// The whole file as its bytes; empty when it cannot be read.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

DialogProc help_dialog_proc(std::string path) {
  return [path = std::move(path)](Dialog& dlg, const DialogEvent& e) {
    switch (e.kind) {
      case DialogEvent::Init:
        dlg.set_item_text_raw(kHelpText, read_whole(path));
        dlg.edit_select(kHelpText, 0, 0);  // the start, nothing highlighted
        return true;
      case DialogEvent::Size: help_layout(dlg, e.cx, e.cy); return true;
      case DialogEvent::Close: dlg.end(0); return true;
      case DialogEvent::Command:
        if (e.item == kHelpText && e.notification == kNotifySetFocus) {
          dlg.edit_select(kHelpText, 0, 0);
          return true;
        }
        if (e.notification != kNotifyClicked) return false;
        if (e.item == kIdOk)
          dlg.end(1);
        else if (e.item == kIdCancel)
          dlg.end(0);
        else
          return false;
        return true;
      default: return false;
    }
  };
}

int help_dialog_run(DialogHost& host, const ResourceFile& resources, const std::string& path) {
  return dialog_run(host, resources, kHelpDialog, help_dialog_proc(path));
}

}  // namespace zeti
