// The settings file at start and exit, and the messages about the home's fonts. A file the program
// could not read completely and cleanly is never replaced by the defaults: it is kept under another
// name (or, where that fails, left alone and not written at exit), and the user is told once. A
// failed save at exit is told as well.
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include "app/zeti.h"
#include "platform/atomic_file.h"

namespace zeti {

namespace {

constexpr const char* kCaption = "Einstellungen";

void tell(Zeti& z, const std::string& text) {
  z.settings_message = text;
  if (z.dialogs)
    z.dialogs->message_box(text, kCaption, {MessageBoxButtons::Ok, MessageBoxIcon::Warning, 0});
}

// The first free name of "FILE.bad", "FILE.bad2" ... "FILE.bad9"; the file is moved
// there without replacing anything. Empty when none could be taken.
std::string keep_aside(const std::string& file) {
  for (int n = 1; n <= 9; ++n) {
    const std::string name = file + ".bad" + (n == 1 ? "" : std::to_string(n));
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
      return name;
    if (errno != EEXIST) break;
  }
  return {};
}

const char* save_error_text(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "der Datentr\xe4ger ist voll";
    case EACCES:
    case EPERM: return "keine Schreibberechtigung";
    case EROFS: return "das Verzeichnis ist schreibgesch\xfctzt";
    case EISDIR: return "an ihrer Stelle steht ein Verzeichnis";
    case ENOENT:
    case ENOTDIR: return "das Verzeichnis fehlt";
    default: return "Schreibfehler";
  }
}

}  // namespace

void shell_settings_load(Zeti& z) {
  file_remove_leftovers(z.settings_path);  // of a write the program was killed in
  IniStatus status = IniStatus::Missing;
  settings_load(z.registry, z.settings_path, &status);
  if (status == IniStatus::Read || status == IniStatus::Missing) return;
  const std::string head = "Die Einstellungsdatei \"" + z.settings_path + "\" ist " +
                           ini_status_text(status) + " und wurde nicht gelesen. ";
  // A directory or device in its place is no file of the user's to move away.
  const std::string kept =
      status == IniStatus::NotAFile ? std::string() : keep_aside(file_link_target(z.settings_path));
  if (!kept.empty()) {
    tell(z, head + "Sie bleibt als \"" + kept +
                "\" erhalten; Zeti startet mit den Standardeinstellungen.");
    return;
  }
  z.settings_kept = true;
  tell(z, head +
              "Sie bleibt unver\xe4ndert; Zeti startet mit den Standardeinstellungen und "
              "speichert beim Beenden keine Einstellungen.");
}

// A font file that failed is told once: in a message box at start, later (a layout
// for another size) in the status line, since the tick must not wait for a box.
void shell_font_message(Zeti& z, bool starting) {
  const std::string& text = z.renderer.fonts.message;
  if (text.empty() || text == z.shell.font_message) return;
  z.shell.font_message = text;
  if (starting && z.dialogs)
    z.dialogs->message_box(text, "Schriften", {MessageBoxButtons::Ok, MessageBoxIcon::Warning, 0});
  else if (z.window)
    z.window->status_text(StatusField::Message, text);
}

bool shell_settings_save(Zeti& z) {
  if (z.settings_kept) return false;  // the user was told at start
  if (zeti_save_settings(z)) return true;
  const int error = errno;
  tell(z, "Die Einstellungen konnten nicht in \"" + z.settings_path + "\" gespeichert werden (" +
              save_error_text(error) + ").");
  return false;
}

}  // namespace zeti
