// The shell's side of the picture viewer: its settings, font and busy mark bound at
// start, the snapshot of the page (20054), and the pictures of the downloads (20028,
// 20029).
#include <cstdio>

#include "app/zeti.h"
#include "display/font_list.h"
#include "platform/file_io.h"

namespace zeti {

void save_settings(Zeti& z);

// A download hands a picture to the viewer as it is written: the name the file will
// have goes to the viewer's FILE, and "GIF Bild laden" (20028) or "JPG Bild laden"
// (20029) is posted with the download's counter. A path too long for FILE is only
// stored.
static void download_picture(void* context, const std::string& name, const std::string& path,
                             int32_t* unread) {
  Zeti& z = *static_cast<Zeti*>(context);
  int command = 0;
  if (name.find(".GIF") != std::string::npos)
    command = kViewerShowGif;
  else if (name.find(".JPG") != std::string::npos)
    command = kViewerShowJpeg;
  const std::string kept = path.substr(0, path.size() - (path.ends_with(".part") ? 5 : 0));
  if (!command || kept.size() >= sizeof z.viewer_settings.file) return;
  std::snprintf(z.viewer_settings.file, sizeof z.viewer_settings.file, "%s", kept.c_str());
  z.shell.posted.push_back({command, unread});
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

bool shell_picture_command(Zeti& z, int command, int32_t* written) {
  if (command == kViewerShowGif || command == kViewerShowJpeg) {
    viewer_show_download(
        z.viewer, command == kViewerShowGif ? PictureFormat::kGif : PictureFormat::kJpeg, written);
    return true;
  }
  if (command != 20054) return false;
  // What the tick drew is in the pixel rows before they are taken. The cells marked
  // with the mouse, if any, are taken; the mark is not in the pixels and goes after.
  z.renderer.flush();
  const CellSelection cells = z.keep.selection;
  viewer_snapshot(z.viewer, *z.decoder, z.renderer.geometry, cells.columns > 0 ? &cells : nullptr);
  keep_select_clear(z);
  return true;
}

}  // namespace zeti
