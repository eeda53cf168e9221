// The shell's side of the picture viewer: its settings, font and busy mark bound at
// start, and the snapshot of the page (20054).
#include "app/zeti.h"
#include "display/font_list.h"
#include "platform/file_io.h"

namespace zeti {

void save_settings(Zeti& z);

void shell_viewer_start(Zeti& z) {
  Viewer& v = z.viewer;
  v.settings = &z.viewer_settings;
  v.jpeg = &z.jpeg_settings;
  v.dialogs = z.dialogs;
  v.resources = &z.resources;
  v.settings_confirmed = [&z] { save_settings(z); };
  v.home = z.options.home;
  // The text font of the home, else the installed one.
  const std::string dir =
      z.options.font_dir.empty() ? z.options.home + "/FONTS" : z.options.font_dir;
  v.font_path = dir + "/" + kTextFontFile;
  if (!file_exists(v.font_path) && !z.options.fallback_font_dir.empty())
    v.font_path = z.options.fallback_font_dir + "/" + kTextFontFile;
  // While a picture is read or taken the snapshot waits.
  v.busy_changed = [&z](bool busy) {
    if (z.window) z.window->menu_enable(20054, !busy);
  };
}

bool shell_picture_command(Zeti& z, int command) {
  if (command != 20054) return false;
  // What the tick drew is in the pixel rows before they are taken.
  z.renderer.flush();
  viewer_snapshot(z.viewer, *z.decoder, z.renderer.geometry);
  return true;
}

}  // namespace zeti
