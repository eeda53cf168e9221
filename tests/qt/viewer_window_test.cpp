// The picture viewer's window in the real program: the snapshot from the toolbar's
// camera, menu 127 on a left click, the open and save dialogs, a GIF and a JPEG, zoom,
// the clipboard, the JPEG options' colour spinner and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "main_window.h"
#include "qt_dialog.h"
#include "support/build_start_options.h"
#include "support/temp_dir.h"
#include "tool_window.h"

namespace {

using zeti::ToolWindowKind;

struct Viewer : ::testing::Test {
  zeti_test::TempDir home;
  zeti_qt::MainWindow window;

  void SetUp() override {
    std::string message;
    ASSERT_TRUE(window.start(zeti_test::build_start_options(home.path()), {}, message)) << message;
    window.show();
    ticks(5);
  }
  void TearDown() override {
    window.close();
    QApplication::processEvents();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      zeti::zeti_tick(window.core());
      QApplication::processEvents();
    }
  }
  QImage shown() {
    QWidget* w = window.viewer_widget();
    return w ? w->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
  }
  // Picks the item `command` of the menu a left click into the viewer opens.
  void pick(int command) {
    QWidget* w = window.viewer_widget();
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "a left click opens the menu";
    for (QAction* a : menu->actions())
      if (a->text() == command_text(command)) {
        menu->close();
        a->trigger();
        QApplication::processEvents();
        return;
      }
    FAIL() << "no item for " << command;
  }
  // Picks `command`, and once the modal dialog it opens is up does `user` in it.
  // False when no dialog came.
  bool pick_with_dialog(int command, std::function<void(QDialog*)> user) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      poll.stop();
      user(d);
    });
    poll.start();
    pick(command);
    for (int i = 0; i < 100 && poll.isActive(); ++i) QTest::qWait(10);
    return !poll.isActive();
  }
  // Picks `command` and chooses `name` in `dir` in the file dialog it opens.
  bool pick_file(int command, const QString& dir, const QString& name) {
    bool chosen = false;
    const bool came = pick_with_dialog(command, [&](QDialog* dialog) {
      auto* d = qobject_cast<QFileDialog*>(dialog);
      auto* edit = d ? d->findChild<QLineEdit*>("fileNameEdit") : nullptr;
      if (!edit) return dialog->reject();
      d->setDirectory(dir);
      edit->setText(name);  // typed
      dialog->accept();     // as the Open or Save button does
      chosen = true;
    });
    return came && chosen;
  }
  static QString command_text(int command) {
    switch (command) {
      case 20061: return "Bild &laden";
      case 20063: return "Bild ins &Clipboard";
      case 20064: return "&JPEG Optionen";
      case 20066: return "&Horizontal spiegeln";
      case 20090: return "Als &PNG speichern";
      default: return QString::number((command - 20067) * 25) + " %";
    }
  }
};

TEST_F(Viewer, TheCameraShowsThePageAndTheMenuWorksOnIt) {
  zeti_qt::QtDialog& bar = *window.tool(ToolWindowKind::Toolbar)->dialog();
  ASSERT_TRUE(bar.enabled(20054));
  QTest::mouseClick(bar.item_widget(20054), Qt::LeftButton);
  ticks(1);
  QWidget* w = window.viewer_widget();
  ASSERT_TRUE(w) << "the camera opens the viewer";
  const zeti::DisplayGeometry& g = window.core().renderer.geometry;
  EXPECT_EQ(w->size(), QSize(g.page_width, g.page_height));
  EXPECT_TRUE(w->windowTitle().startsWith(QString::fromUtf8("ZView: Schnappschuß ")))
      << w->windowTitle().toStdString();

  // The page as the page window shows it, without its margins.
  const QImage page = window.page_image().copy(g.left, g.top, g.page_width, g.page_height);
  QImage snap = shown();
  snap.save(QString::fromStdString(home.file("snapshot.png")));
  EXPECT_EQ(snap, page.convertToFormat(QImage::Format_RGB32));

  pick(20075);  // 200 %
  EXPECT_EQ(w->size(), QSize(2 * g.page_width, 2 * g.page_height));
  EXPECT_TRUE(w->windowTitle().endsWith(" 2.00:2.00")) << w->windowTitle().toStdString();
  const QImage big = shown();
  EXPECT_EQ(big.pixel(2 * 30 + 1, 2 * 12 + 1), page.pixel(30, 12));
  pick(20066);  // mirrored
  EXPECT_EQ(shown().pixel(0, 0), snap.pixel(g.page_width - 1, 0));
  EXPECT_TRUE(window.core().viewer_settings.flip_x);

  pick(20063);
  const QImage copied = QGuiApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), w->size());
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), shown());

  // The JPEG options from the same menu: Abbruch leaves the settings.
  QString options_title;
  EXPECT_TRUE(pick_with_dialog(20064, [&](QDialog* d) {
    options_title = d->windowTitle();
    d->grab().save(QString::fromStdString(home.file("jpeg-options.png")));
    d->reject();
  }));
  EXPECT_EQ(options_title, "JPEG Dekompressor");
  EXPECT_EQ(window.core().jpeg_settings.colours, 256);

  w->close();
  QApplication::processEvents();
  EXPECT_FALSE(window.viewer_widget());
  EXPECT_FALSE(window.core().viewer.open);
  EXPECT_EQ(window.core().viewer.picture.width, 0);
}

// The user keeps the snapshot as PNG through the save dialog, then opens a JPEG from
// the same menu into the same window (quantised: the colour map libjpeg-turbo chose).
TEST_F(Viewer, TheSnapshotIsSavedAsPngAndAJpegOpened) {
  zeti::zeti_command(window.core(), 20054);
  ticks(1);
  ASSERT_TRUE(window.viewer_widget());
  const QImage snap = shown();
  const QString dir = QString::fromStdString(home.path());
  ASSERT_TRUE(pick_file(20090, dir, "seite.png"));
  QImage saved(dir + "/seite.png");
  ASSERT_FALSE(saved.isNull()) << "the PNG is written";
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), snap);

  ASSERT_TRUE(pick_file(20061, ZETI_SOURCE_DIR "/tests/data/jpeg", "ljt_testorig.jpg"));
  for (int i = 0; i < 50 && window.core().viewer.busy; ++i) ticks(1);
  QWidget* w = window.viewer_widget();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->size(), QSize(227, 149));
  EXPECT_TRUE(w->windowTitle().startsWith("ZView: JPEG 227x149x252 [252]"))
      << w->windowTitle().toStdString();
  pick(20069);  // 50 %
  EXPECT_EQ(w->size(), QSize(113, 74));
}

// The scroll bar beside the colour count of the JPEG options spins the count (up for
// more), and the count spun is stored with "Ok!".
TEST_F(Viewer, TheJpegOptionsScrollBarSpinsTheColourCount) {
  zeti::zeti_command(window.core(), 20054);
  ticks(1);
  QString after_up, after_clicks, after_drag;
  int thumb = -1;
  ASSERT_TRUE(pick_with_dialog(20064, [&](QDialog* d) {
    auto* bar = d->findChild<QScrollBar*>();
    auto* count = d->findChild<QLineEdit*>();
    QPushButton* ok = nullptr;
    for (auto* b : d->findChildren<QPushButton*>())
      if (b->text() == "Ok!") ok = b;
    if (!bar || !count || !ok) return d->reject();
    thumb = bar->value();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // down: fewer
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    after_up = count->text();
    // Two clicks on the up arrow at the top end of the bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 1));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 1));
    after_clicks = count->text();
    bar->setSliderDown(true);
    bar->setSliderPosition(56);  // the thumb dragged
    bar->setSliderDown(false);
    after_drag = count->text();
    ok->click();
  }));
  EXPECT_EQ(thumb, 0) << "256 colours: the thumb at the top";
  EXPECT_EQ(after_up, "239");
  EXPECT_EQ(after_clicks, "241");
  EXPECT_EQ(after_drag, "200");
  EXPECT_EQ(window.core().jpeg_settings.colours, 200);
}

TEST_F(Viewer, AGifIsLoadedThroughTheOpenDialog) {
  zeti::zeti_command(window.core(), 20054);
  ticks(1);
  const std::string dir = ZETI_SOURCE_DIR "/tests/data/gif";
  QString title;
  QStringList filters;
  // The user, once the dialog is up: the file chosen, Open pressed.
  ASSERT_TRUE(pick_with_dialog(20061, [&](QDialog* dialog) {
    auto* d = qobject_cast<QFileDialog*>(dialog);
    ASSERT_TRUE(d);
    title = d->windowTitle();
    filters = d->nameFilters();
    d->setDirectory(QString::fromStdString(dir));
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText("pygif_interlace.gif");  // typed
    dialog->accept();                      // as the Open button does
  }));
  ticks(3);
  EXPECT_EQ(title, "Bild in den Viewer laden");
  ASSERT_EQ(filters.size(), 5);
  EXPECT_EQ(filters[0], "Alle Formate (*.BMP *.bmp *.GIF *.gif *.JPG *.jpg *.PCX *.pcx)");
  EXPECT_EQ(filters[2], "CompuServe GIF (*.GIF *.gif)");
  QWidget* w = window.viewer_widget();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->size(), QSize(16, 16));
  EXPECT_TRUE(w->windowTitle().startsWith("ZView: GIF89a 16x16x256"))
      << w->windowTitle().toStdString();
  EXPECT_EQ(std::string(window.core().viewer_settings.file), "pygif_interlace.gif");
  EXPECT_EQ(std::string(window.core().viewer_settings.path), dir);
  pick(20075);
  shown().save(QString::fromStdString(home.file("gif.png")));
  EXPECT_EQ(shown().size(), QSize(32, 32));

  // The program ends with its main window: the viewer goes with it.
  QPointer<QWidget> viewer = w;
  window.close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!viewer || !viewer->isVisible());
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->isVisible() && top->windowTitle().startsWith("ZView")) << "left open";
}

}  // namespace
