/*
 * Lets the user edit five folder settings and takes them over only when all five pass. The dialog
 * procedure fills the fields at Init; on OK it trims, completes and checks each text, creates its
 * folder and only then writes the settings. A field that fails gets a message and the focus, and
 * the dialog stays open.
 */
#include "app/paths_dialog.h"

#include <cstdio>

#include "config/program_path.h"
#include "platform/file_io.h"

namespace zeti {

namespace {

constexpr const char* kCaption = "Pfadnamen";
constexpr int kFields[] = {kPathsPages, kPathsLogs, kPathsMacros, kPathsFif, kPathsTsw};
constexpr size_t kLongest = 126;  // 127 with the final backslash

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

DialogProc paths_dialog_proc(DialogHost& boxes, const std::string& home, PathTexts paths) {
  // The home path is copied into the procedure, but paths holds pointers, so the settings' buffers
  // and boxes must outlive the dialog.
  return [&boxes, home, paths](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      for (size_t i = 0; i < 5; ++i) {
        dlg.edit_limit(kFields[i], static_cast<int>(kLongest + 1));
        dlg.set_item_text_raw(kFields[i], paths.texts[i]);
      }
      dlg.focus(kPathsPages);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    if (e.item == kIdCancel) {
      dlg.end(kIdCancel);
      return true;
    }
    if (e.item != kIdOk) return false;
    const MessageBoxStyle error{MessageBoxButtons::Ok, MessageBoxIcon::Error, 0};
    // Collected here first, so an error in a later field leaves every setting as it was, though
    // folders created for earlier fields remain.
    std::string texts[5];
    for (size_t i = 0; i < 5; ++i) {
      std::string t = trimmed(dlg.item_text(kFields[i]));
      if (!t.empty() && t.back() != '\\' && t.back() != '/') t += '\\';
      // 126 characters without a separator become 127 and pass; 127 without one become 128 and are
      // refused, as they would not fit the 128-byte buffer with its terminator.
      if (t.empty() || t.size() > kLongest + 1) {
        boxes.message_box(
            t.empty() ? "Bitte ein Verzeichnis angeben!" : "Der Pfadname ist zu lang!", kCaption,
            error);
        dlg.focus(kFields[i]);
        return true;
      }
      const std::string folder = program_path(home, t);
      if (!make_directories(folder)) {
        boxes.message_box("Das Verzeichnis " + folder + " kann nicht angelegt werden!", kCaption,
                          error);
        dlg.focus(kFields[i]);
        return true;
      }
      texts[i] = t;
    }
    for (size_t i = 0; i < 5; ++i) std::snprintf(paths.texts[i], 128, "%s", texts[i].c_str());
    dlg.end(kIdOk);
    return true;
  };
}

}  // namespace zeti
