/*
 * Lists the provider directories below a root, deletes one on request, and runs the dialog that
 * offers both. The list shows names in brackets, which are stripped again before a name serves as
 * a directory or is compared with the open provider. A deletion takes effect while the dialog is
 * still open and is not undone by cancelling, whereas the check box and the selected provider
 * count only once the dialog has ended with OK.
 */
#include "ui/zrip_list_dialog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "download/zrip_strings.h"
#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

std::string bracketed(const std::string& name) {
  return "[" + name + "]";
}

// Removes at most one bracket at each end, and only where there is one. The second empty test is
// needed for the text "[", which the first step has already emptied; back() on an empty string is
// undefined.
std::string unbracketed(std::string text) {
  if (!text.empty() && text.front() == '[') text.erase(0, 1);
  if (!text.empty() && text.back() == ']') text.pop_back();
  return text;
}

// Drops trailing slashes so that a name can be joined with one "/": "/a/b//" becomes "/a/b". A
// lone "/" is kept.
std::string root_path(const std::string& root) {
  std::string r = root;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

}  // namespace

std::vector<std::string> zrip_providers(const std::string& root) {
  std::vector<std::string> out;
  DIR* dir = ::opendir(root.c_str());
  if (!dir) return out;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    struct stat st;
    if (zrip_valid_name(name) && ::lstat((root_path(root) + "/" + name).c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode))
      out.push_back(name);
  }
  ::closedir(dir);
  // readdir returns entries in no defined order.
  std::sort(out.begin(), out.end());
  return out;
}

bool zrip_delete_provider(DialogHost& host, const std::string& root, const std::string& name) {
  const std::string path = root_path(root) + "/" + name;
  const MessageBoxStyle error{MessageBoxButtons::Ok, MessageBoxIcon::Error, 0};
  // An invalid name ends here before its path is opened, and without a message box.
  if (!zrip_valid_name(name)) return false;
  // With O_NOFOLLOW the open fails if the last part of the path is a link. The block is then
  // skipped, and rmdir, which does not remove links either, reports the error.
  const int dfd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd >= 0) {
    DIR* dir = ::fdopendir(dfd);
    // The names are collected before anything is removed, because changing a directory during
    // readdir leaves open which entries still appear. Skipping names with a leading dot also
    // leaves out "." and "..".
    std::vector<std::string> files;
    if (dir) {
      while (const dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') files.emplace_back(e->d_name);
    }
    for (const std::string& f : files) {
      // Works relative to the open descriptor, so the files removed are those of the directory
      // opened above. Without AT_REMOVEDIR a sub-directory cannot be removed: it stops the
      // deletion, and files removed before it stay gone.
      if (::unlinkat(dfd, f.c_str(), 0) != 0) {
        host.message_box(path + "/" + f, "Fehler beim L\xf6schen der Datei!", error);
        if (dir) ::closedir(dir);
        return false;
      }
    }
    if (dir)
      ::closedir(dir);  // closes dfd
    else
      ::close(dfd);
  }
  // Succeeds only on an empty directory, so a remaining dot file leads to the error box.
  if (::rmdir(path.c_str()) != 0) {
    host.message_box(path, "Fehler beim L\xf6schen des Verzeichnisses!", error);
    return false;
  }
  return true;
}

int zrip_list_dialog_run(DialogHost& host, const ResourceFile& resources, ZripState& zrip,
                         ZripSettings& settings) {
  std::string chosen;
  // Only bit 0 counts, and OK writes back plain 0 or 1: a stored 3 starts as switched on and is
  // saved as 1.
  bool enabled = settings.enabled & 1;
  // Shared by the OK button and a double click in the list. The controls are read before the
  // dialog is ended, and chosen stays empty when no line is selected.
  auto finish = [&](Dialog& dlg) {
    enabled = dlg.check_state(kZripListEnabled) != 0;
    const int sel = dlg.list_selection(kZripListProviders);
    if (sel >= 0) chosen = unbracketed(dlg.list_text(kZripListProviders, sel));
    dlg.end(kIdOk);
  };
  auto proc = [&](Dialog& dlg, const DialogEvent& e) {
    switch (e.kind) {
      case DialogEvent::Init:
        for (const std::string& name : zrip_providers(zrip.root))
          dlg.list_add(kZripListProviders, bracketed(name));
        dlg.set_check_state(kZripListEnabled, enabled ? 1 : 0);
        return true;
      case DialogEvent::Command:
        if (e.item == kIdOk && e.notification == kNotifyClicked) {
          finish(dlg);
        } else if (e.item == kZripListProviders && e.notification == kNotifyListDblClick) {
          finish(dlg);
        } else if (e.item == kIdCancel && e.notification == kNotifyClicked) {
          dlg.end(kIdCancel);
        } else if (e.item == kZripListDelete && e.notification == kNotifyClicked) {
          const int sel = dlg.list_selection(kZripListProviders);
          if (sel < 0) {
            host.message_box("Kein Eintrag ausgew\xe4hlt!", "ZRIP Anbieter",
                             {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
            return true;
          }
          const std::string name = unbracketed(dlg.list_text(kZripListProviders, sel));
          if (host.message_box("Anbieter Resourcen komplett l\xf6schen?", name,
                               {MessageBoxButtons::YesNo, MessageBoxIcon::Question, 0}) != kIdYes)
            return true;
          dlg.list_delete(kZripListProviders, sel);
          if (name == zrip.provider) {  // closed without writing anything back
            zrip.modified = false;
            zrip_close_provider(zrip);
          }
          // If this was the open provider, it has been closed by now, before its files go.
          zrip_delete_provider(host, zrip.root, name);
        }
        return true;
      default: return false;
    }
  };
  const int result = dialog_run(host, resources, kZripListDialog, proc);
  if (result == kIdOk) {
    settings.enabled = enabled ? 1 : 0;
    zrip.parser.enabled = enabled;
    // With nothing selected, zrip_open is not called and only the switch changes.
    if (!chosen.empty()) zrip_open(zrip, chosen, kZripStandardSet, 0);
  }
  return result;
}

}  // namespace zeti
