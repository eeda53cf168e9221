// The shell's side of the picture viewer: its settings, font and busy mark bound at
// start, and the snapshot of the page (20054).
#include <cstdio>

#include "app/zeti.h"
#include "display/font_list.h"
#include "platform/file_io.h"

namespace zeti {

void save_settings(Zeti& z);

// A download hands a picture to the viewer as it is written, GIF as command "GIF Bild
// laden" does, JPEG as "JPG Bild laden"; the viewer keeps the name it will have.
static void download_picture(void* context, const std::string& name, const std::string& path,
                             int32_t* unread) {
  Zeti& z = *static_cast<Zeti*>(context);
  PictureFormat format = PictureFormat::kUnsupported;
  if (name.find(".GIF") != std::string::npos)
    format = PictureFormat::kGif;
  else if (name.find(".JPG") != std::string::npos)
    format = PictureFormat::kJpeg;
  if (format == PictureFormat::kUnsupported) return;
  viewer_show_download(z.viewer, path, format, unread);
  const std::string kept = path.substr(0, path.size() - (path.ends_with(".part") ? 5 : 0));
  if (kept.size() < sizeof z.viewer_settings.file)
    std::snprintf(z.viewer_settings.file, sizeof z.viewer_settings.file, "%s", kept.c_str());
}

void shell_viewer_start(Zeti& z) {
  z.fif.on_open = z.tsw.on_open = download_picture;
  z.fif.on_open_context = z.tsw.on_open_context = &z;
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
