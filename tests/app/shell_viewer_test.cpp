// The viewer in the running shell: the snapshot of the page (20054), the download
// commands 20028 and 20029, and the sections ZVIEW and DJPG in the settings file.
#include <gtest/gtest.h>

#include "app/zeti.h"
#include "support/build_start_options.h"
#include "support/recording_main_window.h"
#include "support/recording_viewer_window.h"
#include "support/temp_dir.h"
#include "support/test_dialog_host.h"

namespace {

// The shell is held by pointer so that a test can stop it and start a fresh one on the same home;
// settings then survive only through ZETI.INI. The recording windows outlive each shell and keep
// their records across a restart.
struct ShellViewer : ::testing::Test {
  zeti_test::TempDir home;
  zeti_test::RecordingMainWindow window;
  zeti_test::RecordingViewerWindow viewer;
  zeti_test::TestDialogHost dialogs;
  std::unique_ptr<zeti::Zeti> z;

  // Shell and viewer window point to each other. Both links are set again for every new Zeti,
  // before zeti_start, because the viewer is a member of the object that stop() destroys.
  void start() {
    z = std::make_unique<zeti::Zeti>();
    z->window = &window;
    z->dialogs = &dialogs;
    z->viewer.window = &viewer;
    viewer.viewer = &z->viewer;
    ASSERT_TRUE(zeti::zeti_start(*z, zeti_test::build_start_options(home.path()))) << z->message;
  }
  // The test for null lets TearDown call this after a test has already stopped the shell.
  void stop() {
    if (z) zeti::zeti_stop(*z);
    z.reset();
  }
  void TearDown() override { stop(); }
};

TEST_F(ShellViewer, TheSnapshotShowsThePageAsThePageWindowDoes) {
  start();
  EXPECT_TRUE(window.enabled[20054]);
  // The welcome page: rows in a row background, text on colour 8 (transparent).
  zeti::zeti_command(*z, 20054);
  ASSERT_EQ(viewer.opened, 1);
  const zeti::DisplayGeometry& g = z->renderer.geometry;
  const zeti::Picture& p = z->viewer.picture;
  EXPECT_EQ(p.width, g.page_width);
  EXPECT_EQ(p.height, g.page_height);
  EXPECT_EQ(viewer.sizes_asked.back(), std::make_pair(g.page_width, g.page_height));
  // rfind with position 0 looks only at the start, so this tests a prefix; what follows the
  // bracket is left open. With cells of 12 x 10 the 40 x 24 page gives "480x240x32".
  EXPECT_EQ(viewer.caption.rfind("ZView: Schnappschu\xdf " + std::to_string(p.width) + "x" +
                                     std::to_string(p.height) + "x32 [",
                                 0),
            0u)
      << viewer.caption;
  EXPECT_LT(p.distinct_count, 32) << "equal colours merged";

  // Every pixel as the page window shows it inside its margins.
  const zeti::RgbImage& shown = zeti::zeti_page_image(*z);
  zeti::RgbaImage snap;
  zeti::viewer_full_size_image(z->viewer, snap);
  int differing = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // The window image has 3 bytes a pixel and includes the margins, the snapshot has 4 and
      // starts at the page itself. Snapshot pixel (0, 0) is therefore compared with window pixel
      // (g.left, g.top). The fourth byte is not compared.
      const uint8_t* a =
          &shown.rgb[(static_cast<size_t>(y + g.top) * shown.width + x + g.left) * 3];
      const uint8_t* b = &snap.rgba[(static_cast<size_t>(y) * snap.width + x) * 4];
      differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(window.enabled[20054]) << "busy only while the snapshot is taken";
}

// A selection of 10 columns x 3 rows of 12 x 10 cells gives 120 x 30 pixels, the cells
// exactly as the whole snapshot shows them; a selection reaching past the page is cut
// at its edge, one wholly off the page takes nothing.
TEST_F(ShellViewer, ASnapshotOfSelectedCellsTakesThoseCells) {
  start();
  // The full snapshot is copied out first as the reference, since the next snapshot replaces the
  // viewer's picture.
  zeti::zeti_command(*z, 20054);
  zeti::RgbaImage whole;
  zeti::viewer_full_size_image(z->viewer, whole);
  const zeti::DisplayGeometry& g = z->renderer.geometry;
  const int cw = g.page_width / 40, ch = g.page_height / 24;
  // The fixed sizes 120 and 30 below hold only for this cell size, so another font stops the test
  // here.
  ASSERT_EQ(std::make_pair(cw, ch), std::make_pair(12, 10)) << "the 1:1 font";

  // Column, row, columns, rows: the selection begins at pixel 5 * 12 = 60 across and 2 * 10 = 20
  // down, the offset added to the whole image in the comparison.
  const zeti::CellSelection cells{5, 2, 10, 3};
  zeti::viewer_snapshot(z->viewer, *z->decoder, g, &cells);
  const zeti::Picture& p = z->viewer.picture;
  ASSERT_EQ(p.width, 120);
  ASSERT_EQ(p.height, 30);
  EXPECT_EQ(p.caption_name, "Schnappschu\xdf");
  zeti::RgbaImage part;
  zeti::viewer_full_size_image(z->viewer, part);
  int differing = 0;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x)
      for (int c = 0; c < 3; ++c)
        differing += part.rgba[(size_t(y) * part.width + x) * 4 + c] !=
                     whole.rgba[(size_t(y + 2 * ch) * whole.width + x + 5 * cw) * 4 + c];
  EXPECT_EQ(differing, 0);

  // Columns 35 to 44 are cut at 40, which leaves 5 or 60 pixels; rows 22 to 24 are cut at 24,
  // which leaves 2 or 20 pixels.
  const zeti::CellSelection edge{35, 22, 10, 3};
  zeti::viewer_snapshot(z->viewer, *z->decoder, g, &edge);
  EXPECT_EQ(z->viewer.picture.width, 5 * cw);
  EXPECT_EQ(z->viewer.picture.height, 2 * ch);
  // Column 40 is the first one past the page, so no cell is left. The fresh picture must keep its
  // width of 0 when the call returns false.
  const zeti::CellSelection off{40, 0, 4, 4};
  zeti::Picture untouched;
  EXPECT_FALSE(zeti::picture_from_page(untouched, *z->decoder, g, &off));
  EXPECT_EQ(untouched.width, 0);
}

// While a picture arrives the snapshot waits (its camera button is greyed with it).
TEST_F(ShellViewer, TheSnapshotIsGreyedWhileAPictureIsRead) {
  start();
  const std::string whole =
      zeti_test::read_file(ZETI_SOURCE_DIR "/tests/data/gif/pygif_interlace.gif");
  ASSERT_TRUE(zeti_test::write_file(home.file("d.gif"), whole.substr(0, 900)));
  // Tells the reader how much of the file is there: 900 bytes for now, and -1 further down once
  // the file is complete. The viewer gets its address, so it has to live until the reading ends.
  int32_t written = 900;
  zeti::viewer_read(z->viewer, home.file("d.gif"), zeti::PictureFormat::kGif, &written);
  // The menu state follows the viewer's busy flag in the tick, so one tick has to pass before the
  // check.
  zeti::zeti_tick(*z);
  EXPECT_FALSE(window.enabled[20054]);
  zeti::zeti_command(*z, 20054);
  EXPECT_EQ(z->viewer.picture.caption_name, "GIF89a") << "no snapshot while busy";
  ASSERT_TRUE(zeti_test::write_file(home.file("d.gif"), whole));
  written = -1;
  for (int i = 0; i < 20 && z->viewer.busy; ++i) zeti::zeti_tick(*z);
  EXPECT_TRUE(window.enabled[20054]);
}

// 20028 and 20029 read the file FILE names, as GIF and as JPEG, whoever posts them;
// TYPE follows.
TEST_F(ShellViewer, TheDownloadCommandsReadTheFileOfTheSettings) {
  start();
  struct Case {
    // A width of 0 means that the expected value is taken from the file's own header.
    int command;
    std::string file;
    uint8_t type;
    int width;
  };
  const std::string data = ZETI_SOURCE_DIR "/tests/data/";
  for (const Case& c : {Case{20029, data + "jpeg/ljt_testorig.jpg", zeti::kFilterJpeg, 227},
                        Case{20028, data + "gif/pygif_interlace.gif", zeti::kFilterGif, 0}}) {
    SCOPED_TRACE(c.file);
    std::snprintf(z->viewer_settings.file, sizeof z->viewer_settings.file, "%s", c.file.c_str());
    // Set to a value that neither command leaves behind, so the check of c.type proves that the
    // command changed it.
    z->viewer_settings.type = zeti::kFilterAll;
    z->shell.posted.push_back({c.command});
    // At least two ticks are run, because busy is not yet set while the command still waits in the
    // queue; testing busy alone would end the loop before the reading began.
    for (int i = 0; i < 50 && (i < 2 || z->viewer.busy); ++i) zeti::zeti_tick(*z);
    EXPECT_EQ(z->viewer_settings.type, c.type);
    const std::string bytes = zeti_test::read_file(c.file);
    // A GIF keeps its width in bytes 6 and 7, low byte first: 0x2C 0x01 gives 300. The casts keep
    // a char of 0x80 or more from turning negative.
    const int width = c.width ? c.width : uint8_t(bytes[6]) | uint8_t(bytes[7]) << 8;
    EXPECT_EQ(z->viewer.picture.width, width);
  }
  // The streamed text is evaluated only when the check fails, so at(0) is not reached with an
  // empty list.
  EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.at(0).text;
}

// Goes through three shells on one home: the first writes changed values, the second reads them
// and writes the defaults, the third reads those.
TEST_F(ShellViewer, TheSectionsAreWrittenAndReadBack) {
  start();
  z->viewer_settings.grey = 1;
  z->viewer_settings.flip_y = 1;
  z->viewer_settings.type = zeti::kFilterJpeg;
  std::snprintf(z->viewer_settings.path, sizeof z->viewer_settings.path, "%s", "/tmp/Bilder");
  z->jpeg_settings.colours = 64;
  z->jpeg_settings.passes = 2;
  z->jpeg_settings.dithering = 0;
  stop();
  const std::string ini = zeti_test::read_file(home.file("ZETI.INI"));
  // Each section is compared as one string, so the order of the keys and the line ends are checked
  // too. FILE keeps its default although TYPE was changed.
  EXPECT_NE(
      ini.find("[ZVIEW]\r\nPATH=\"/tmp/Bilder\"\r\nFILE=\"*.GIF\"\r\nTYPE=JPG\r\nGRAY=TRUE\r\n"
               "FLIPX=FALSE\r\nFLIPY=TRUE\r\n"),
      std::string::npos)
      << ini;
  EXPECT_NE(ini.find("[DJPG]\r\nQUANTIZE=TRUE\r\nCOLORS=64\r\nPASSES=2\r\nDITHERING=FALSE\r\n"
                     "BLKSMOOTH=TRUE\r\nPIXSMOOTH=FALSE\r\n"),
            std::string::npos)
      << ini;
  start();
  EXPECT_EQ(z->viewer_settings.type, zeti::kFilterJpeg);
  EXPECT_EQ(z->viewer_settings.grey, 1);
  EXPECT_STREQ(z->viewer_settings.path, "/tmp/Bilder");
  EXPECT_EQ(z->jpeg_settings.colours, 64);
  EXPECT_EQ(z->jpeg_settings.passes, 2);

  // The defaults write the second ANY, which reads back as "all formats".
  zeti::ViewerSettings defaults;
  z->viewer_settings = defaults;
  stop();
  // After C++ unescaping the file must hold PATH=".\\PICTURES\\", with each backslash doubled
  // inside the quotes.
  EXPECT_NE(zeti_test::read_file(home.file("ZETI.INI"))
                .find("PATH=\".\\\\PICTURES\\\\\"\r\nFILE=\"*.GIF\"\r\nTYPE=ANY\r\n"),
            std::string::npos);
  start();
  zeti::FileRequest asked;
  // Keeps a copy of the request and returns false without filling in a choice, so no picture is
  // loaded and only the question is examined.
  viewer.answer = [&asked](const zeti::FileRequest& r, zeti::FileChoice&) {
    asked = r;
    return false;
  };
  zeti::viewer_command(z->viewer, zeti::kViewerLoad);
  EXPECT_EQ(asked.filter, zeti::kFilterAll);
  // The relative path with backslashes from the settings reaches the file dialog as a directory
  // below the home, with forward slashes.
  EXPECT_EQ(asked.directory, home.file("PICTURES/"));
}

}  // namespace
