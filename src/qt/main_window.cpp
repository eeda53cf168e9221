#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>

#include "display/png_file.h"
#include "download/menu_template.h"
#include "page_widget.h"
#include "qt_dialog_host.h"
#include "qt_keys.h"
#include "qt_text.h"

namespace zeti_qt {

namespace {

constexpr int kTickMs = 42;

// The keyboard's present state, for the key mapping's resynchronisation.
class QtKeyStates final : public zeti::KeyStates {
 public:
  bool key_down(int vk) const override {
    const Qt::KeyboardModifiers m = QApplication::queryKeyboardModifiers();
    if (vk == 16) return m & Qt::ShiftModifier;
    if (vk == 17) return m & Qt::ControlModifier;
    if (vk == 18) return m & Qt::AltModifier;
    return false;
  }
  bool key_toggled(int) const override { return false; }  // not readable through Qt
};

}  // namespace

MainWindow::MainWindow() : zeti_(std::make_unique<zeti::Zeti>()) {
  setWindowTitle(QString::fromUtf8("Zeti V1.99 goes Windows!"));
  page_ = new PageWidget(this);
  setCentralWidget(page_);
  page_->set_source([this]() -> const QImage& {
    if (image_stale_) {
      image_ = page_image();
      image_stale_ = false;
    }
    return image_;
  });
  page_->set_resized([this](int w, int h) {
    if (!stopped_ && zeti_->decoder->started) {
      zeti::zeti_resize(*zeti_, w, h);
      image_stale_ = true;
      page_->update();
    }
  });
  static const std::pair<zeti::StatusField, int> kFields[] = {
      {zeti::StatusField::Message, 3}, {zeti::StatusField::Font, 0}, {zeti::StatusField::Mode, 0},
      {zeti::StatusField::Cps, 0},     {zeti::StatusField::Date, 0}, {zeti::StatusField::Time, 0}};
  for (auto [field, stretch] : kFields) {
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(label, stretch);
    fields_[field] = label;
  }
  dialogs_ = std::make_unique<QtDialogHost>(this, [this](int command) {
    if (!stopped_) zeti::zeti_command(*zeti_, command);
  });
  zeti_->dialogs = dialogs_.get();
  zeti_->window = this;
  zeti_->page_window = this;
  connect(&timer_, &QTimer::timeout, this, &MainWindow::tick);
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  stop();
}

bool MainWindow::start(const zeti::StartOptions& options, const WindowOptions& window,
                       std::string& message) {
  options_ = window;
  zeti::ResourceFile resources;
  if (zeti::res_load_file(resources, options.resource_file)) {
    zeti::ResourceEntry entry;
    zeti::MenuTemplate menu;
    if (zeti::find_resource(resources, zeti::kResMenu, 201, entry) &&
        zeti::menu_template_parse(zeti::res_data(resources, entry), menu))
      actions_ = build_menu(menuBar(), menu, [this](int command) {
        if (!stopped_) zeti::zeti_command(*zeti_, command);
      });
  }
  if (!zeti::zeti_start(*zeti_, options)) {
    message = zeti_->message;
    return false;
  }
  page_->setMinimumSize(options.width, options.height);
  image_stale_ = true;
  timer_.start(kTickMs);
  return true;
}

QImage MainWindow::page_image() {
  const zeti::RgbImage& rgb = zeti::zeti_page_image(*zeti_);
  if (rgb.width <= 0 || rgb.height <= 0) return QImage();
  return QImage(rgb.rgb.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
}

void MainWindow::tick() {
  if (stopped_) return;
  zeti::zeti_tick(*zeti_);
  if (closing_ && !zeti_->shell.hanging_up) {
    QMainWindow::close();
    return;
  }
  const double seconds = zeti_->shell.ticks * kTickMs / 1000.0;
  if (!options_.snapshot.empty() &&
      (options_.snapshot_after > 0 ? seconds >= options_.snapshot_after
                                   : zeti_->shell.played_out)) {
    exit_code_ = write_snapshot() ? 0 : 1;
    options_.snapshot.clear();
    QMainWindow::close();
  }
}

bool MainWindow::write_snapshot() {
  std::string error;
  zeti_->renderer.flush();
  if (zeti::png_write(options_.snapshot, zeti::zeti_page_image(*zeti_), &error)) return true;
  fprintf(stderr, "zeti: %s\n", error.c_str());
  return false;
}

void MainWindow::stop() {
  if (stopped_) return;
  stopped_ = true;
  timer_.stop();
  if (zeti_->decoder->started) zeti::zeti_stop(*zeti_);
}

// Closing hangs up first; the window goes when the hang-up has ended (the line is
// offline or its 7.5 seconds have passed).
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!stopped_ && !closing_ && zeti_->shell.online) {
    closing_ = true;
    zeti::zeti_command(*zeti_, 20016);
    event->ignore();
    return;
  }
  stop();
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !stopped_)
    zeti::zeti_focus_changed(*zeti_, isActiveWindow(), QtKeyStates());
  QMainWindow::changeEvent(event);
}

// The keyboard filter: keys for the main window go through the key mapping first.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && !stopped_) {
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this && !QApplication::activePopupWidget()) {
      auto* key = static_cast<QKeyEvent*>(event);
      const TranslatedKey t = translate_key(*key, event->type() == QEvent::KeyRelease);
      if (t.virtual_key && zeti::zeti_key(*zeti_, t.virtual_key, t.key_data)) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::menu_enable(int command, bool on) {
  if (auto it = actions_.find(command); it != actions_.end()) it->second->setEnabled(on);
}
void MainWindow::menu_check(int command, bool on) {
  if (auto it = actions_.find(command); it != actions_.end()) {
    it->second->setCheckable(true);
    it->second->setChecked(on);
  }
}
void MainWindow::menu_text(int command, std::string_view text) {
  if (auto it = actions_.find(command); it != actions_.end())
    it->second->setText(from_cp1252(text));
}
void MainWindow::status_text(zeti::StatusField field, std::string_view text) {
  if (auto it = fields_.find(field); it != fields_.end()) it->second->setText(from_cp1252(text));
}
void MainWindow::resize_page_window(int width, int height) {
  if (isMaximized()) return;
  const QSize extra = size() - page_->size();
  page_->setMinimumSize(40, 24);
  resize(width + extra.width(), height + extra.height());
}
void MainWindow::close() {
  QMetaObject::invokeMethod(
      this, [this] { QMainWindow::close(); }, Qt::QueuedConnection);
}

void MainWindow::invalidate(const zeti::PixelRect& r) {
  image_stale_ = true;
  page_->update(QRect(r.left, r.top, r.width(), r.height()));
}
void MainWindow::update_now() {
  page_->repaint();
}
void MainWindow::show_font_size(std::string_view text) {
  status_text(zeti::StatusField::Font, text);
}

}  // namespace zeti_qt
