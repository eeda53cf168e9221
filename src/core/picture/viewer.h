// The picture viewer (ZView): one picture in a resizable window, read from a GIF or
// JPEG file a tick at a time (also while a download still writes it) or taken from
// the page, shown zoomed, mirrored or in grey, copied to the clipboard and saved as
// PNG. The commands of its menu (127) and the window's reports arrive here; the
// window itself is behind ViewerWindowPort.
//
//   no window --read / snapshot--> window with a picture --closed--> no window
//   reading: busy until the file has been read to its end, one step a tick
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "decoder/decoder.h"
#include "display/page_layout.h"
#include "download/resource_file.h"
#include "picture/page_snapshot.h"
#include "picture/picture.h"
#include "picture/picture_reader.h"
#include "picture/picture_view.h"
#include "picture/viewer_settings.h"
#include "platform/dialog_host.h"
#include "platform/viewer_window_port.h"

namespace zeti {

// The commands of menu 127, and the two a download posts.
enum ViewerCommand : int {
  kViewerShowGif = 20028,
  kViewerShowJpeg = 20029,
  kViewerLoad = 20061,
  kViewerSave = 20062,  // has no function; the PNG item saves
  kViewerClipboard = 20063,
  kViewerJpegOptions = 20064,
  kViewerGrey = 20065,
  kViewerMirrorX = 20066,
  kViewerMirrorY = 20067,
  kViewerZoomFirst = 20068,  // 25 % ... 20075: 200 %
  kViewerZoomLast = 20075,
  kViewerSavePng = 20090,
};

constexpr char kViewerOpenTitle[] = "Bild in den Viewer laden";
constexpr char kViewerSaveTitle[] = "Bild als PNG speichern";

struct Viewer {
  ViewerSettings* settings = nullptr;  // ZVIEW
  JpegSettings* jpeg = nullptr;        // DJPG
  ViewerWindowPort* window = nullptr;
  DialogHost* dialogs = nullptr;
  const ResourceFile* resources = nullptr;  // dialog 113
  // Settings confirmed in a dialog (the shell writes them at once).
  std::function<void()> settings_confirmed;
  std::string home;       // the Zeti home, for the settings' ".\" paths
  std::string font_path;  // the 8 x 8 text font of GIF plain text
  std::vector<uint8_t> font;
  bool font_tried = false;
  // Busy on and off: the main window greys the snapshot meanwhile.
  std::function<void(bool)> busy_changed;

  bool open = false;  // the window exists
  bool busy = false;
  Picture picture;
  PictureView view;
  PictureReader reader;
  // The picture the window was last fitted to, to notice a picture begun anew.
  struct Shown {
    int width = 0, height = 0, count = 0, distinct = 0;
    bool true_colour = false;
    std::string name;
    bool operator==(const Shown&) const = default;
  } shown;
};

// Opens the window (if needed) and starts reading `path` as `format`, following the
// download's counter `written` when given. A JPEG file that cannot be opened is told
// in a box; a GIF file that cannot be opened does nothing.
void viewer_read(Viewer& v, const std::string& path, PictureFormat format, int32_t* written);
// Commands 20028 ("GIF Bild laden") and 20029 ("JPG Bild laden"): the file named in
// FILE is read as GIF or JPEG (TYPE set to match), following the counter `written` of
// the download that posted the command (none: the file as it is). A download writes
// its file as FILE + ".part" until it is complete; that is read while FILE is missing.
void viewer_show_download(Viewer& v, PictureFormat format, int32_t* written);
// One step of the read under way; what it drew is repainted. At its end a file that
// broke off or was corrupt is told in a box, the picture shows what was decoded.
void viewer_tick(Viewer& v);
// The page as the decoder holds it becomes the picture, caption name "Schnappschuß"
// (see page_snapshot.h); with `cells` only those character cells.
void viewer_snapshot(Viewer& v, const Decoder& d, const DisplayGeometry& g,
                     const CellSelection* cells = nullptr);
// A command of menu 127.
void viewer_command(Viewer& v, int command);
// The window's client area got this size.
void viewer_resize(Viewer& v, int width, int height);
// The user closed the window: the read ends and the picture goes.
void viewer_closed(Viewer& v);
// The picture as it is shown at 100 % (grey and mirroring applied).
void viewer_full_size_image(const Viewer& v, RgbaImage& out);

// Marks the viewer busy or not.
void viewer_busy(Viewer& v, bool on);

}  // namespace zeti
