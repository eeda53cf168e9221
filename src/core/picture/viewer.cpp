/*
 * Runs the picture viewer: menu commands, files, downloads and page snapshots all end up in one
 * Picture and one PictureView. viewer_read opens a file, and viewer_tick has to be called
 * repeatedly to read it on, each time repainting only the rows that changed. A new picture is
 * noticed by comparing its properties with v.shown, and the window is then fitted to it. The busy
 * flag spans a read or a snapshot and keeps a snapshot from replacing a picture that is still
 * being read.
 */
#include "picture/viewer.h"

#include <cstdio>

#include "config/program_path.h"
#include "picture/jpeg_options_dialog.h"
#include "picture/page_snapshot.h"
#include "platform/file_io.h"
#include "ui/cp1252.h"

namespace zeti {

namespace {

const std::vector<std::pair<std::string, std::string>> kOpenFilters = {
    {"Alle Formate", "*.BMP;*.GIF;*.JPG;*.PCX"},
    {"Windows, OS/2 BMP", "*.BMP"},
    {"CompuServe GIF", "*.GIF"},
    {"JPEG-Group JPG", "*.JPG"},
    {"Paintbrush, ZSoft PCX", "*.PCX"},
};

// The properties that tell one picture from another; show_changes refits the window when they
// differ from those last shown.
Viewer::Shown shown_of(const Picture& p) {
  return {p.width, p.height, p.palette_count, p.distinct_count, p.true_colour, p.caption_name};
}

void show_caption(Viewer& v) {
  if (v.window && v.picture.width > 0) v.window->set_caption(view_caption(v.picture, v.view));
}

void invalidate_all(Viewer& v) {
  if (v.window && v.view.height > 0) v.window->invalidate_rows(0, v.view.height - 1);
}

// The view after a change of the picture or of a display option, at the size the window
// has.
void rescale(Viewer& v) {
  // The size stays, but the tables also depend on the picture size and the mirroring, so they are
  // rebuilt before the caption and repaint use them.
  view_resize(v.view, v.picture, v.view.width, v.view.height);
  show_caption(v);
  invalidate_all(v);
}

// A picture begun anew: the window is fitted to it.
void fit_window(Viewer& v) {
  // Recorded first, so the next show_changes does not fit the same picture again.
  v.shown = shown_of(v.picture);
  // When resize_client returns false the view keeps its size, and rescale builds the tables for
  // that.
  if (v.window && v.window->resize_client(v.picture.width, v.picture.height))
    view_resize(v.view, v.picture, v.picture.width, v.picture.height);
  rescale(v);
}

// The rows the reader wrote since the last look, repainted where the window shows them.
void show_changes(Viewer& v) {
  // Fitting comes before the changed rows are looked up, because view_window_rows needs tables
  // made for the new picture.
  if (v.picture.width > 0 && !(shown_of(v.picture) == v.shown)) fit_window(v);
  int top, bottom, first, last;
  if (!picture_take_changed_rows(v.picture, top, bottom)) return;
  if (v.window && view_window_rows(v.view, top, bottom, first, last))
    v.window->invalidate_rows(first, last);
}

// Opens the window once; v.open stays set until viewer_closed. The check marks come from the view,
// so callers copy the settings into it beforehand.
void open_window(Viewer& v) {
  if (!v.open && v.window) {
    v.window->open();
    v.open = true;
    v.window->menu_enable(kViewerSave, false);
    v.window->menu_check(kViewerGrey, v.view.grey);
    v.window->menu_check(kViewerMirrorX, v.view.mirror_x);
    v.window->menu_check(kViewerMirrorY, v.view.mirror_y);
  }
}

// The readers' texts and file names are UTF-8, boxes take cp1252.
std::string cp1252(std::string_view utf8) {
  std::string out;
  cp1252_from_utf8(utf8, out);
  return out;
}

void message(Viewer& v, std::string_view text, std::string_view caption,
             MessageBoxIcon icon = MessageBoxIcon::Error) {
  if (v.dialogs)
    v.dialogs->message_box(cp1252(text), cp1252(caption), {MessageBoxButtons::Ok, icon, 0});
}

const uint8_t* text_font(Viewer& v) {
  if (!v.font_tried) {
    // Set before the attempt, so a missing or short font file is not tried again for each picture.
    // The font is loaded once and then left alone, which keeps the pointer given to the GIF
    // decoder valid.
    v.font_tried = true;
    if (std::FILE* f = std::fopen(v.font_path.c_str(), "rb")) {
      v.font.resize(2048);
      if (std::fread(v.font.data(), 1, 2048, f) != 2048) v.font.clear();
      std::fclose(f);
    }
  }
  return v.font.empty() ? nullptr : v.font.data();
}

// Copies `text` into a setting of `N` bytes, cut to fit.
template <size_t N>
void store(char (&setting)[N], const std::string& text) {
  // The text goes through %s so that a percent sign in a file name is not taken as a format.
  // snprintf ends the setting with a zero byte even when it cuts.
  std::snprintf(setting, N, "%s", text.c_str());
}

void load_dialog(Viewer& v) {
  if (!v.window || !v.settings) return;
  ViewerSettings& s = *v.settings;
  FileRequest request;
  request.title = kViewerOpenTitle;
  request.filters = kOpenFilters;
  request.directory = program_path(v.home, s.path);
  make_directories(request.directory);
  request.name = s.file;
  // A stored filter outside the known range falls back to all formats.
  request.filter = s.type >= kFilterAll && s.type <= kFilterPcx ? s.type : int{kFilterAll};
  FileChoice choice;
  if (!v.window->choose_file(request, choice)) return;
  // The choice is remembered before its format is checked, so the dialog returns to the same place
  // even after a file that is not read.
  store(s.path, choice.directory);
  store(s.file, choice.name);
  s.type = static_cast<uint8_t>(choice.filter);
  const std::string path = choice.directory + "/" + choice.name;
  PictureFormat format = PictureFormat::kUnsupported;
  switch (choice.filter) {
    case kFilterAll:
      // Under the filter for all formats the name decides; under a single format the filter
      // decides, whatever the name ends in.
      format = picture_format_of_name(choice.name);
      if (format == PictureFormat::kUnsupported) {
        message(v, kUnsupportedFormatText, kUnsupportedFormatCaption, MessageBoxIcon::Information);
        return;
      }
      break;
    case kFilterGif: format = PictureFormat::kGif; break;
    case kFilterJpeg: format = PictureFormat::kJpeg; break;
    default: return;  // BMP and PCX are offered but not read
  }
  viewer_read(v, path, format, nullptr);
}

void save_png(Viewer& v) {
  if (!v.window || v.picture.width <= 0) return;
  FileRequest request;
  request.save = true;
  request.title = kViewerSaveTitle;
  request.filters = {{"PNG-Bild", "*.png"}};
  request.directory = v.settings ? program_path(v.home, v.settings->path) : v.home;
  request.name = "bild.png";
  request.default_suffix = "png";
  FileChoice choice;
  if (!v.window->choose_file(request, choice)) return;
  RgbaImage image;
  // Saves at the picture's own size whatever the zoom, but with grey scale and mirroring applied.
  // The clipboard copy below takes the view at window size instead.
  viewer_full_size_image(v, image);
  std::string error;
  if (!png_write_rgba(choice.directory + "/" + choice.name, image, &error))
    message(v, "Das Bild kann nicht gespeichert werden: " + error, "ZView");
}

void copy_to_clipboard(Viewer& v) {
  if (!v.window || v.picture.width <= 0) return;
  RgbaImage image;
  view_compose(v.picture, v.view, image);
  if (!v.window->clipboard_put(image)) message(v, "Fehler bei OpenClipboard!", "Clipboard");
}

void toggle(Viewer& v, int command) {
  bool& option = command == kViewerGrey      ? v.view.grey
                 : command == kViewerMirrorX ? v.view.mirror_x
                                             : v.view.mirror_y;
  // The reference changes the view directly, and the setting is updated along with it, because the
  // next viewer_read or snapshot loads the view's options from the settings again.
  option = !option;
  if (v.settings) {
    uint8_t& setting = command == kViewerGrey      ? v.settings->grey
                       : command == kViewerMirrorX ? v.settings->flip_x
                                                   : v.settings->flip_y;
    setting = option;
  }
  if (v.window) v.window->menu_check(command, option);
  rescale(v);
}

void zoom(Viewer& v, int percent) {
  // The percentage refers to the picture, not to the current view, so zooming does not accumulate:
  // 200 on a picture of 320 x 200 gives 640 x 400 each time.
  const int width = percent * v.picture.width / 100, height = percent * v.picture.height / 100;
  if (v.window && v.window->resize_client(width, height))
    view_resize(v.view, v.picture, width, height);
  rescale(v);
}

}  // namespace

void viewer_busy(Viewer& v, bool on) {
  // The callback runs only on a real change, so callers may clear the flag without checking it.
  if (v.busy == on) return;
  v.busy = on;
  if (v.busy_changed) v.busy_changed(on);
}

void viewer_read(Viewer& v, const std::string& path, PictureFormat format, int32_t* written) {
  // A read still in progress is ended first; the new one draws into the same picture.
  picture_reader_close(v.reader);
  if (v.settings) {
    v.view.grey = v.settings->grey;
    v.view.mirror_x = v.settings->flip_x;
    v.view.mirror_y = v.settings->flip_y;
  }
  const JpegOptions options = v.jpeg ? jpeg_options_of(*v.jpeg) : JpegOptions{};
  const uint8_t* font = format == PictureFormat::kGif ? text_font(v) : nullptr;
  if (!picture_reader_open(v.reader, v.picture, path, format, written, options, font)) {
    // The read just ended may have left busy set, and no tick would clear it now that the reader
    // is done.
    viewer_busy(v, false);
    if (format == PictureFormat::kJpeg) message(v, v.reader.message, path);
    return;
  }
  open_window(v);
  viewer_busy(v, true);
  // The first step runs at once, so a small file can be complete before this returns.
  viewer_tick(v);
}

void viewer_show_download(Viewer& v, PictureFormat format, int32_t* written) {
  if (!v.settings || !v.settings->file[0]) return;
  v.settings->type = format == PictureFormat::kJpeg ? kFilterJpeg : kFilterGif;
  std::string path = program_path(v.home, v.settings->file);
  // While a counter is given, the data may still sit under the .part name; that name is used only
  // if the final one does not exist yet.
  if (written && !file_exists(path) && file_exists(path + ".part")) path += ".part";
  viewer_read(v, path, format, written);
}

void viewer_tick(Viewer& v) {
  // Ticks without an open read do nothing, so a timer may keep calling.
  if (v.reader.done) return;
  const bool more = picture_reader_step(v.reader);
  // The last rows are shown before the end is handled, so the picture is up to date behind a
  // message box.
  show_changes(v);
  if (more) return;
  viewer_busy(v, false);
  if (!v.reader.message.empty()) message(v, v.reader.message, "ZView");
}

void viewer_snapshot(Viewer& v, const Decoder& d, const DisplayGeometry& g,
                     const CellSelection* cells) {
  // A reader may be drawing into v.picture, which the snapshot would replace.
  if (v.busy) return;
  viewer_busy(v, true);
  if (v.settings) {
    v.view.grey = v.settings->grey;
    v.view.mirror_x = v.settings->flip_x;
    v.view.mirror_y = v.settings->flip_y;
  }
  if (picture_from_page(v.picture, d, g, cells)) {
    // The byte 0xDF is the sharp s in cp1252, not UTF-8. The name is set before fit_window, which
    // uses it for the caption and for v.shown.
    v.picture.caption_name = "Schnappschu\xdf";
    open_window(v);
    fit_window(v);
    int top, bottom;  // fitting repainted everything
    picture_take_changed_rows(v.picture, top, bottom);
  }
  viewer_busy(v, false);
}

void viewer_command(Viewer& v, int command) {
  if (command >= kViewerZoomFirst && command <= kViewerZoomLast) {
    // The command's distance from the first zoom command is the index into kZoomSteps, so the
    // first one zooms to 25 per cent and the commands have to follow the order of that table.
    zoom(v, kZoomSteps[command - kViewerZoomFirst]);
    return;
  }
  switch (command) {
    case kViewerLoad: load_dialog(v); break;
    case kViewerClipboard: copy_to_clipboard(v); break;
    case kViewerGrey:
    case kViewerMirrorX:
    case kViewerMirrorY: toggle(v, command); break;
    case kViewerSavePng: save_png(v); break;
    case kViewerJpegOptions:
      // The dialog runs only when everything it needs is there, and settings_confirmed is called
      // only after it was left with Ok.
      if (v.dialogs && v.resources && v.jpeg &&
          jpeg_options_run(*v.dialogs, *v.resources, *v.jpeg) == kIdOk && v.settings_confirmed)
        v.settings_confirmed();
      break;
    default: break;  // saving in the picture's own format has no function
  }
}

void viewer_resize(Viewer& v, int width, int height) {
  // A size the view already has needs no new tables and no repaint.
  if (width == v.view.width && height == v.view.height) return;
  v.view.width = width;
  v.view.height = height;
  rescale(v);
}

void viewer_closed(Viewer& v) {
  // The reader is closed before the picture is cleared, so that later ticks no longer draw into
  // it. Resetting v.shown makes the next picture fit the window again.
  picture_reader_close(v.reader);
  picture_clear(v.picture);
  v.view = PictureView{};
  v.shown = {};
  v.open = false;
  viewer_busy(v, false);
}

void viewer_full_size_image(const Viewer& v, RgbaImage& out) {
  // Works on a copy, so the window's own size and tables stay as they are.
  PictureView full = v.view;
  view_resize(full, v.picture, v.picture.width, v.picture.height);
  view_compose(v.picture, full, out);
}

}  // namespace zeti
