// The viewer through its window port: the open dialog with the settings, reading by
// the chosen filter, fitting, zoom, mirroring and grey with their check marks and
// settings, a picture growing while its file is written, the clipboard and the PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "display/png_file.h"
#include "picture/jpeg_options_dialog.h"
#include "picture/viewer.h"
#include "support/recording_viewer_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

using namespace zeti;

// The macro must be a string literal, as it is joined to the rest at compile time. The tests read
// from these folders and write under `home`.
const std::string kGifDir = ZETI_SOURCE_DIR "/tests/data/gif";
const std::string kJpegDir = ZETI_SOURCE_DIR "/tests/data/jpeg";

// Wires a viewer to a recording window, a scripted dialog host and settings of its own, so that
// each test can drive it by commands and then look at what was asked of the window. The viewer
// holds plain pointers to the members declared before it; members are destroyed in reverse order,
// so it goes before they do.
struct ViewerTest : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::RecordingViewerWindow window;
  zeti_test::TestDialogHost dialogs;
  ViewerSettings settings;
  JpegSettings jpeg;
  Viewer v;
  std::vector<bool> busy;

  void SetUp() override {
    v.settings = &settings;
    v.jpeg = &jpeg;
    v.window = &window;
    v.dialogs = &dialogs;
    v.home = home.path();
    // Each report is appended, so a test can check the order and number of the changes and not
    // just the last state.
    v.busy_changed = [this](bool on) { busy.push_back(on); };
    window.viewer = &v;
  }
  void read_all() {
    // Ticks in place of a running program's timer. The bound makes a read that never ends fail the
    // test instead of hanging it.
    for (int i = 0; i < 10000 && v.busy; ++i) viewer_tick(v);
  }
  // The user picks `name` in `dir` with `filter` in the open dialog.
  void load(const std::string& dir, const std::string& name, int filter) {
    // Captured by value: the answer stays in the window after load returns, until another one
    // replaces it, and references to the parameters would dangle.
    window.answer = [=](const FileRequest&, FileChoice& c) {
      c = {dir, name, filter};
      return true;
    };
    viewer_command(v, kViewerLoad);
    read_all();
  }
  // The picture as a reader of its own draws it.
  Picture direct(const std::string& path, PictureFormat format) {
    Picture p;
    PictureReader r;
    // Without a counter the file counts as complete and is read straight through. The options come
    // from the same settings the viewer uses, so the pixels can be compared.
    EXPECT_TRUE(picture_reader_open(r, p, path, format, nullptr, jpeg_options_of(jpeg), nullptr));
    while (picture_reader_step(r)) {
    }
    return p;
  }
};

TEST_F(ViewerTest, TheOpenDialogStartsFromTheSettingsAndKeepsTheChoice) {
  load(kGifDir, "pygif_interlace.gif", kFilterAll);
  ASSERT_EQ(window.requests.size(), 1u);
  const FileRequest& r = window.requests[0];
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.title, "Bild in den Viewer laden");
  const std::vector<std::pair<std::string, std::string>> filters = {
      {"Alle Formate", "*.BMP;*.GIF;*.JPG;*.PCX"},
      {"Windows, OS/2 BMP", "*.BMP"},
      {"CompuServe GIF", "*.GIF"},
      {"JPEG-Group JPG", "*.JPG"},
      {"Paintbrush, ZSoft PCX", "*.PCX"}};
  EXPECT_EQ(r.filters, filters);
  // The request was recorded before the choice was made, so it still shows the initial settings;
  // the checks further down see the choice stored in their place.
  EXPECT_EQ(r.directory, home.file("PICTURES/"));
  EXPECT_EQ(r.name, "*.GIF");
  EXPECT_EQ(r.filter, 1);
  EXPECT_TRUE(std::filesystem::is_directory(home.file("PICTURES"))) << "made at load";

  EXPECT_EQ(std::string(settings.path), kGifDir);
  EXPECT_EQ(std::string(settings.file), "pygif_interlace.gif");
  EXPECT_EQ(settings.type, kFilterAll);

  // Read to its end and shown at its own size.
  EXPECT_EQ(window.opened, 1);
  // Busy went on once and off once, with no flicker between ticks.
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  const Picture p = direct(kGifDir + "/pygif_interlace.gif", PictureFormat::kGif);
  EXPECT_EQ(picture_pixels(v.picture), picture_pixels(p));
  ASSERT_FALSE(window.sizes_asked.empty());
  EXPECT_EQ(window.sizes_asked.back(), std::make_pair(p.width, p.height));
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(window.caption.rfind("ZView: GIF8", 0), 0u) << window.caption;
  EXPECT_NE(window.caption.find(" 1.00:1.00"), std::string::npos) << window.caption;
  EXPECT_FALSE(window.invalidated.empty());
  EXPECT_FALSE(window.enabled[kViewerSave]) << "saving in the file's format has no function";
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ViewerTest, TheFilterDecidesTheReader) {
  // `reads` says whether a picture window is expected, `box` the message expected, empty for none.
  // A BMP or PCX gets the message under kFilterAll, while under its own filter it ends silently.
  struct Case {
    std::string dir, name;
    int filter;
    bool reads;
    std::string box;
  } cases[] = {
      {kGifDir, "pygif_depth1.gif", kFilterGif, true, ""},
      {kJpegDir, "jd_jpg-gray.jpg", kFilterAll, true, ""},
      {kJpegDir, "ljt_testorig.jpg", kFilterJpeg, true, ""},
      {kGifDir, "IMAGE.BMP", kFilterAll, false, "Bildformat ist noch nicht unterst\xfctzt!"},
      {kGifDir, "IMAGE.PCX", kFilterAll, false, "Bildformat ist noch nicht unterst\xfctzt!"},
      {kGifDir, "IMAGE.BMP", kFilterBmp, false, ""},
      {kGifDir, "IMAGE.PCX", kFilterPcx, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one viewer, so its records are cleared first. With `open` false the next
    // picture opens the window anew, which makes the count 0 or 1 for each case.
    dialogs.boxes.clear();
    window.opened = 0;
    v.open = false;
    load(c.dir, c.name, c.filter);
    EXPECT_EQ(window.opened, c.reads ? 1 : 0);
    // The filter is stored even when the file chosen with it cannot be read.
    EXPECT_EQ(settings.type, c.filter);
    if (c.box.empty()) {
      EXPECT_TRUE(dialogs.boxes.empty());
    } else {
      ASSERT_EQ(dialogs.boxes.size(), 1u);
      EXPECT_EQ(dialogs.boxes[0].text, c.box);
      EXPECT_EQ(dialogs.boxes[0].caption, "Leider!");
    }
  }
  // The third case was the last one read; the four refused after it have left its caption
  // standing.
  EXPECT_EQ(window.caption.rfind("ZView: JPEG ", 0), 0u) << window.caption;
}

TEST_F(ViewerTest, ACancelledDialogChangesNothing) {
  // No answer has been given to the window, which then acts as a cancelled dialog: the request is
  // recorded but nothing follows from it.
  viewer_command(v, kViewerLoad);
  EXPECT_EQ(window.requests.size(), 1u);
  EXPECT_EQ(std::string(settings.file), "*.GIF");
  EXPECT_EQ(window.opened, 0);
  EXPECT_TRUE(busy.empty());
}

TEST_F(ViewerTest, AFileThatCannotBeOpenedIsToldForJpegOnly) {
  viewer_read(v, home.file("missing.jpg"), PictureFormat::kJpeg, nullptr);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  // Box texts are in a single-byte character set, where \xf6 is the o with two dots. The literal
  // is split because a hex escape takes in all hex digits that follow, and the "ff" of the word
  // would become part of it.
  EXPECT_EQ(dialogs.boxes[0].text,
            "Fehler beim \xf6"
            "ffnen der Datei!");
  EXPECT_EQ(dialogs.boxes[0].caption, home.file("missing.jpg"));
  viewer_read(v, home.file("missing.gif"), PictureFormat::kGif, nullptr);
  // Still the one box from the JPEG: the missing GIF added none.
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(window.opened, 0);
  EXPECT_FALSE(v.busy);
}

TEST_F(ViewerTest, AFileCutShortShowsWhatCameAndSaysSo) {
  const std::string whole = zeti_test::read_file(kGifDir + "/pygif_interlace.gif");
  ASSERT_TRUE(zeti_test::write_file(home.file("cut.gif"), whole.substr(0, whole.size() - 100)));
  viewer_read(v, home.file("cut.gif"), PictureFormat::kGif, nullptr);
  read_all();
  // The part that could be decoded stays on show; the box comes in addition to it and does not
  // replace it.
  EXPECT_GT(v.picture.width, 0);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].caption, "ZView");
  EXPECT_FALSE(dialogs.boxes[0].text.empty());
}

TEST_F(ViewerTest, ZoomResizesTheWindowUnlessItIsHeld) {
  load(kGifDir, "pygif_interlace.gif", kFilterGif);
  const int w = v.picture.width, h = v.picture.height;
  // The zoom commands are numbered in sequence from kViewerZoomFirst, so + 1 is 50 % and + 3 is
  // 100 %.
  viewer_command(v, kViewerZoomLast);  // 200 %
  EXPECT_EQ(window.sizes_asked.back(), std::make_pair(2 * w, 2 * h));
  EXPECT_EQ(v.view.width, 2 * w);
  EXPECT_NE(window.caption.find(" 2.00:2.00"), std::string::npos) << window.caption;
  viewer_command(v, kViewerZoomFirst + 1);  // 50 %
  // Integer division, as in the view: an odd width loses its half pixel.
  EXPECT_EQ(v.view.width, w / 2);
  EXPECT_NE(window.caption.find(" 0.50:0.50"), std::string::npos) << window.caption;

  window.held = true;                       // maximised: the size stays, the view is recomputed
  viewer_command(v, kViewerZoomFirst + 3);  // 100 %
  // The window did not take the new size, so the view stays at what is really shown, and the
  // caption gives that ratio and not the 100 % asked for.
  EXPECT_EQ(v.view.width, w / 2);
  EXPECT_NE(window.caption.find(" 0.50:0.50"), std::string::npos) << window.caption;

  // The user drags the window to another size.
  viewer_resize(v, 3 * w, h);
  EXPECT_NE(window.caption.find(" 3.00:1.00"), std::string::npos) << window.caption;
  // A new size repaints the whole view; the rows are counted from 0 and include the last.
  EXPECT_EQ(window.invalidated.back(), std::make_pair(0, h - 1));
}

TEST_F(ViewerTest, MirrorAndGreyToggleTheirMarksAndSettings) {
  load(kGifDir, "pygif_local-color-table.gif", kFilterGif);
  RgbaImage plain, shown;
  // Composed before any option is set, as the reference for the mirrored row below.
  view_compose(v.picture, v.view, plain);
  const int w = plain.width;
  viewer_command(v, kViewerMirrorX);
  EXPECT_TRUE(window.checked[kViewerMirrorX]);
  EXPECT_EQ(settings.flip_x, 1);
  view_compose(v.picture, v.view, shown);
  // Compares the top row, four bytes to a pixel: with a width of 100, column 0 must equal the
  // former column 99.
  for (int x = 0; x < w; ++x)
    ASSERT_EQ(std::memcmp(&shown.rgba[4 * x], &plain.rgba[4 * (w - 1 - x)], 4), 0) << x;
  viewer_command(v, kViewerMirrorY);
  viewer_command(v, kViewerGrey);
  EXPECT_TRUE(window.checked[kViewerMirrorY]);
  EXPECT_TRUE(window.checked[kViewerGrey]);
  EXPECT_EQ(settings.flip_y, 1);
  EXPECT_EQ(settings.grey, 1);
  view_compose(v.picture, v.view, shown);
  // Grey means that red, green and blue are equal in a pixel; the alpha byte is left out.
  for (size_t i = 0; i < shown.rgba.size(); i += 4) {
    ASSERT_EQ(shown.rgba[i], shown.rgba[i + 1]) << i;
    ASSERT_EQ(shown.rgba[i], shown.rgba[i + 2]) << i;
  }
  // The same command given again takes the option back, in the mark and in the settings.
  viewer_command(v, kViewerGrey);
  EXPECT_FALSE(window.checked[kViewerGrey]);
  EXPECT_EQ(settings.grey, 0);

  // A window opened later starts with the options of the settings and their marks.
  Viewer again;
  zeti_test::RecordingViewerWindow second;
  // The second viewer shares just the settings. It has no dialogs and no JPEG settings, which
  // reading a good GIF gets by without.
  again.settings = &settings;
  again.window = &second;
  second.viewer = &again;
  viewer_read(again, kGifDir + "/pygif_depth1.gif", PictureFormat::kGif, nullptr);
  EXPECT_TRUE(second.checked[kViewerMirrorX]);
  EXPECT_TRUE(second.checked[kViewerMirrorY]);
  EXPECT_FALSE(second.checked[kViewerGrey]);
  EXPECT_TRUE(again.view.mirror_x && again.view.mirror_y && !again.view.grey);
}

// Command 20028 as a download posts it: FILE names the file it will be, written
// meanwhile under FILE.part.
TEST_F(ViewerTest, APictureGrowsWhileItsFileIsWritten) {
  const std::string whole = zeti_test::read_file(kGifDir + "/pygif_interlace.gif");
  const std::string path = home.file("download.gif");
  std::FILE* out = std::fopen((path + ".part").c_str(), "wb");
  ASSERT_TRUE(out);
  // viewer_show_download takes no path; it finds the name in the settings. snprintf keeps a long
  // path within the field and ends it with a zero.
  std::snprintf(settings.file, sizeof settings.file, "%s", path.c_str());
  settings.type = kFilterAll;
  // This counter is shared between writer and viewer: the writer adds the bytes it has written,
  // the viewer sets it back to 0 when it has read them, and -1 tells it that the file is closed.
  int32_t written = 0;
  viewer_show_download(v, PictureFormat::kGif, &written);
  EXPECT_TRUE(v.busy);
  EXPECT_EQ(window.opened, 1) << "the window comes before the first byte";
  // The format passed in replaces the filter stored before, kFilterAll.
  EXPECT_EQ(settings.type, kFilterGif);
  size_t repaints = 0;
  for (size_t at = 0; at < whole.size(); at += 40) {
    const size_t n = std::min<size_t>(40, whole.size() - at);
    std::fwrite(whole.data() + at, 1, n, out);
    // Flushed before the bytes are counted, because the viewer reads the file through a handle of
    // its own and must find there what the counter promises.
    std::fflush(out);
    written += static_cast<int32_t>(n);
    viewer_tick(v);
    EXPECT_EQ(written, 0) << "what was written has been read";
    // The last piece can bring the trailer, which may end the read at once, so busy is left
    // unchecked after it.
    if (at + n < whole.size()) {
      EXPECT_TRUE(v.busy) << "until the trailer or the file's end";
    }
    repaints = window.invalidated.size();
  }
  // The order matters: the file is closed and has its final name before the counter goes to -1, so
  // the viewer never learns of an end that is not yet true on disk.
  std::fclose(out);
  ASSERT_EQ(std::rename((path + ".part").c_str(), path.c_str()), 0) << "complete: its name";
  EXPECT_GT(repaints, 3u) << "drawn while arriving";
  written = -1;
  read_all();
  EXPECT_FALSE(v.busy);
  // A file read in pieces of 40 bytes must give the same pixels as one read straight through.
  EXPECT_EQ(picture_pixels(v.picture), picture_pixels(direct(path, PictureFormat::kGif)));
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ViewerTest, TheClipboardGetsTheViewAsShown) {
  load(kGifDir, "pygif_transparent.gif", kFilterGif);
  // Zoomed and mirrored first, so that copying the stored picture instead of the view would be
  // noticed in size and pixels.
  viewer_command(v, kViewerZoomLast);
  viewer_command(v, kViewerMirrorX);
  viewer_command(v, kViewerClipboard);
  RgbaImage shown;
  view_compose(v.picture, v.view, shown);
  EXPECT_EQ(window.clipboard.width, 2 * v.picture.width);
  EXPECT_EQ(window.clipboard.rgba, shown.rgba);
  EXPECT_TRUE(dialogs.boxes.empty());

  // The window now refuses the image, and the viewer has to pass the failure on to the user.
  window.clipboard_works = false;
  viewer_command(v, kViewerClipboard);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Fehler bei OpenClipboard!");
  EXPECT_EQ(dialogs.boxes[0].caption, "Clipboard");
}

TEST_F(ViewerTest, ThePictureIsSavedAsPngAtItsOwnSize) {
  load(kGifDir, "pygif_local-color-table.gif", kFilterGif);
  viewer_command(v, kViewerZoomLast);
  viewer_command(v, kViewerMirrorY);
  // Replaces the answer left by load, since opening and saving ask through the same function;
  // `save` tells the two requests apart.
  window.answer = [this](const FileRequest& r, FileChoice& c) {
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, "Bild als PNG speichern");
    c = {home.path(), "saved.png", 1};
    return true;
  };
  viewer_command(v, kViewerSavePng);
  RgbaImage saved, expected;
  std::string error;
  ASSERT_TRUE(png_read_rgba(home.file("saved.png"), saved, &error)) << error;
  // Composed by the viewer at the picture's own size, with the mirroring kept and the 200 % left
  // out.
  viewer_full_size_image(v, expected);
  EXPECT_EQ(saved.width, v.picture.width);
  EXPECT_EQ(saved.height, v.picture.height);
  EXPECT_EQ(saved.rgba, expected.rgba) << "mirrored as shown, not zoomed";

  // A folder that is not there: the user is told, nothing is left behind.
  window.answer = [this](const FileRequest&, FileChoice& c) {
    // This folder was never created, so the file cannot be opened for writing.
    c = {home.file("none"), "saved.png", 1};
    return true;
  };
  viewer_command(v, kViewerSavePng);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].caption, "ZView");
  // Only the beginning is fixed here; what follows it is left open.
  EXPECT_EQ(dialogs.boxes[0].text.rfind("Das Bild kann nicht gespeichert werden", 0), 0u);
}

TEST_F(ViewerTest, ClosingEndsTheReadAndDropsThePicture) {
  int32_t written = 0;
  ASSERT_TRUE(zeti_test::write_file(home.file("d.gif"), "GIF89a"));
  // The file holds just its 6-byte signature. With the counter given, the reader waits for more
  // instead of reporting a cut file, so the viewer is still busy when it is closed.
  viewer_read(v, home.file("d.gif"), PictureFormat::kGif, &written);
  EXPECT_TRUE(v.busy);
  viewer_closed(v);
  EXPECT_FALSE(v.busy);
  EXPECT_FALSE(v.open);
  EXPECT_EQ(v.picture.width, 0);
  // Closing reports the end of the read as well, so whoever shows the busy state is not left with
  // it on.
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

// Dialog 113 from the viewer's menu: shows section DJPG, "Ok!" stores all six values
// and has them written, "Abbruch" leaves them; the next JPEG is read with them.
TEST_F(ViewerTest, TheJpegOptionsDialogEditsSectionDjpg) {
  ResourceFile resources;
  ASSERT_TRUE(zeti_test::load_program_resources(resources));
  // The dialog is built from the program's resources, so they must be set before the command;
  // being local, they last for all the dialogs of this test.
  v.resources = &resources;
  int confirmed = 0;
  v.settings_confirmed = [&confirmed] { ++confirmed; };
  // This function plays the user while the dialog is open. It runs inside viewer_command, so the
  // settings can be checked as soon as that returns.
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    EXPECT_EQ(d.caption(), "JPEG Dekompressor");
    EXPECT_EQ(d.check_state(kJpegQuantize), 1);
    EXPECT_EQ(d.item_text(kJpegColours), "256");
    EXPECT_EQ(d.check_state(kJpegOnePass), 1);
    EXPECT_EQ(d.check_state(kJpegTwoPasses), 0);
    EXPECT_EQ(d.check_state(kJpegDithering), 1);
    EXPECT_EQ(d.check_state(kJpegBlockSmoothing), 1);
    EXPECT_EQ(d.check_state(kJpegPixelSmoothing), 0);
    // A click turns a check box over, so each of those clicked here ends up opposite to the state
    // checked above.
    d.click(kJpegQuantize);
    d.type(kJpegColours, "16");
    d.click(kJpegTwoPasses);
    d.click(kJpegDithering);
    d.click(kJpegBlockSmoothing);
    d.click(kJpegPixelSmoothing);
    d.click(kIdOk);
  });
  viewer_command(v, kViewerJpegOptions);
  EXPECT_EQ(jpeg.quantize, 0);
  EXPECT_EQ(jpeg.colours, 16);
  EXPECT_EQ(jpeg.passes, 2);
  EXPECT_EQ(jpeg.dithering, 0);
  EXPECT_EQ(jpeg.block_smoothing, 0);
  EXPECT_EQ(jpeg.pixel_smoothing, 1);
  EXPECT_EQ(confirmed, 1);

  // Opened again, the dialog shows the stored values. Both edits made here are dropped by the
  // cancel button, and the count of confirmations stays at 1.
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    EXPECT_EQ(d.item_text(kJpegColours), "16");
    EXPECT_EQ(d.check_state(kJpegTwoPasses), 1);
    d.click(kJpegQuantize);
    d.type(kJpegColours, "999");
    d.click(kIdCancel);
  });
  viewer_command(v, kViewerJpegOptions);
  EXPECT_EQ(jpeg.quantize, 0);
  EXPECT_EQ(jpeg.colours, 16);
  EXPECT_EQ(confirmed, 1);

  // Too many colours are cut to 256, a text without digits keeps the count.
  for (auto [typed, kept] : {std::pair<const char*, int>{"999", 256}, {"viele", 256}, {"8", 8}}) {
    // The init-capture makes a plain variable of `typed`; a structured binding cannot be captured
    // by its name before C++20.
    dialogs.on_modal([typed = typed](zeti_test::TestDialog& d) {
      d.type(kJpegColours, typed);
      d.click(kIdOk);
    });
    viewer_command(v, kViewerJpegOptions);
    // The steps build on each other: "viele" keeps the 256 that "999" was cut to.
    EXPECT_EQ(jpeg.colours, kept) << typed;
  }

  // True colour now: a JPEG read next is not quantised.
  load(kJpegDir, "ljt_testorig.jpg", kFilterJpeg);
  // Quantising was switched off in the first dialog, and no later one has turned it on again.
  EXPECT_TRUE(v.picture.true_colour);
  EXPECT_NE(window.caption.find("TrueColor"), std::string::npos) << window.caption;
}

// The scroll bar beside the colour count spins it: up for more, down for fewer, the
// shaft by 16, the thumb to its place; always within 0..256, and the bar follows the
// count, typed or spun. "Ok!" takes the count shown.
TEST_F(ViewerTest, TheScrollBarBesideTheColourCountSpinsIt) {
  ResourceFile resources;
  ASSERT_TRUE(zeti_test::load_program_resources(resources));
  v.resources = &resources;
  jpeg.colours = 250;
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    const zeti_test::TestItem* bar = d.find(kJpegColourScroll);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->scroll_min, 0);
    EXPECT_EQ(bar->scroll_max, 256);
    // The bar runs opposite to the count, as its top is position 0 and up means more: 256 - 250 =
    // 6.
    EXPECT_EQ(bar->scroll_pos, 6);
    struct Step {
      int code, pos;
      const char* shown;
    };
    // The steps run on from 250: one more is 251, 16 more would be 267 and is held at 256. Later
    // 255 - 16 gives 239, the thumb at 200 gives 256 - 200 = 56, and 6 - 16 is held at 0.
    for (Step step : {Step{kScrollLineUp, 0, "251"},
                      {kScrollPageUp, 0, "256"},
                      {kScrollLineUp, 0, "256"},
                      {kScrollLineDown, 0, "255"},
                      {kScrollPageDown, 0, "239"},
                      {kScrollThumbTrack, 200, "56"},
                      {kScrollThumbPosition, 250, "6"},
                      {kScrollPageDown, 0, "0"},
                      {kScrollLineDown, 0, "0"},
                      {kScrollTop, 0, "256"},
                      {kScrollBottom, 0, "0"}}) {
      d.scroll(kJpegColourScroll, step.code, step.pos);
      EXPECT_EQ(d.item_text(kJpegColours), step.shown) << step.code << " " << step.pos;
      // The bar must agree with the text after each step, including those that changed nothing at
      // either end.
      EXPECT_EQ(bar->scroll_pos, 256 - std::stoi(step.shown)) << step.code;
    }
    d.type(kJpegColours, "100");
    // The bar moves while the number is typed, before any button is pressed, so the next step
    // starts from 100.
    EXPECT_EQ(bar->scroll_pos, 156);
    d.scroll(kJpegColourScroll, kScrollLineUp);
    EXPECT_EQ(d.item_text(kJpegColours), "101");
    d.click(kIdOk);
  });
  viewer_command(v, kViewerJpegOptions);
  EXPECT_EQ(jpeg.colours, 101);

  // Abbruch forgets what was spun.
  dialogs.on_modal([](zeti_test::TestDialog& d) {
    d.scroll(kJpegColourScroll, kScrollPageUp);
    // 101 and a page of 16; the stored count below stays at 101.
    EXPECT_EQ(d.item_text(kJpegColours), "117");
    d.click(kIdCancel);
  });
  viewer_command(v, kViewerJpegOptions);
  EXPECT_EQ(jpeg.colours, 101);
}

}  // namespace
