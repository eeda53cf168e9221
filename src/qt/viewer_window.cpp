#include "viewer_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "file_dialog.h"
#include "qt_text.h"

namespace zeti_qt {

class ViewerWidget final : public QWidget {
 public:
  ViewerWidget(ViewerWindow& owner, zeti::Viewer& viewer, const zeti::MenuTemplate& menu)
      : QWidget(nullptr, Qt::Window), owner_(owner), viewer_(viewer), menu_(this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("ZView"));
    actions = build_popup(&menu_, menu, [this](int command) {
      // Commands run after the menu has closed, not inside its selection.
      QMetaObject::invokeMethod(
          this, [this, command] { zeti::viewer_command(viewer_, command); }, Qt::QueuedConnection);
    });
  }

  void stale() { stale_ = true; }
  QMenu& menu() { return menu_; }
  MenuActions actions;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (stale_) {
      zeti::view_compose(viewer_.picture, viewer_.view, composed_);
      image_ = composed_.width > 0 && composed_.height > 0
                   ? QImage(composed_.rgba.data(), composed_.width, composed_.height,
                            composed_.width * 4, QImage::Format_RGBA8888)
                   : QImage();
      stale_ = false;
    }
    p.fillRect(rect(), Qt::black);
    if (!image_.isNull()) p.drawImage(0, 0, image_);
  }
  void resizeEvent(QResizeEvent*) override {
    stale_ = true;
    zeti::viewer_resize(viewer_, width(), height());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && !viewer_.busy) menu_.popup(e->globalPosition().toPoint());
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    owner_.closed();
  }

 private:
  ViewerWindow& owner_;
  zeti::Viewer& viewer_;
  QMenu menu_;
  zeti::RgbaImage composed_;
  QImage image_;
  bool stale_ = true;
};

ViewerWindow::ViewerWindow(zeti::Viewer& viewer, zeti::MenuTemplate menu)
    : viewer_(viewer), menu_template_(std::move(menu)) {}

ViewerWindow::~ViewerWindow() {
  delete widget_.data();
}

QWidget* ViewerWindow::widget() {
  return widget_.data();
}

void ViewerWindow::closed() {
  zeti::viewer_closed(viewer_);
  if (widget_) widget_->deleteLater();
  widget_ = nullptr;
}

void ViewerWindow::close() {
  if (widget_) widget_->close();
}

void ViewerWindow::busy_changed(bool busy) {
  if (!widget_) return;
  if (busy)
    widget_->setCursor(Qt::WaitCursor);
  else
    widget_->unsetCursor();
}

void ViewerWindow::open() {
  if (!widget_) widget_ = new ViewerWidget(*this, viewer_, menu_template_);
  widget_->show();
  widget_->raise();
}

void ViewerWindow::set_caption(std::string_view text) {
  if (widget_) widget_->setWindowTitle(from_cp1252(text));
}

bool ViewerWindow::resize_client(int width, int height) {
  if (!widget_ || widget_->isMaximized() || widget_->isMinimized()) return false;
  widget_->resize(std::max(width, 1), std::max(height, 1));
  return true;
}

void ViewerWindow::invalidate_rows(int first, int last) {
  if (!widget_) return;
  widget_->stale();
  widget_->update(QRect(0, first, widget_->width(), last - first + 1));
}

void ViewerWindow::menu_check(int command, bool on) {
  if (!widget_) return;
  if (auto it = widget_->actions.find(command); it != widget_->actions.end()) {
    it->second->setCheckable(true);
    it->second->setChecked(on);
  }
}

void ViewerWindow::menu_enable(int command, bool on) {
  if (!widget_) return;
  if (auto it = widget_->actions.find(command); it != widget_->actions.end())
    it->second->setEnabled(on);
}

bool ViewerWindow::choose_file(const zeti::FileRequest& request, zeti::FileChoice& choice) {
  return run_file_dialog(widget_, request, choice);
}

bool ViewerWindow::clipboard_put(const zeti::RgbaImage& image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || image.width <= 0 || image.height <= 0) return false;
  clipboard->setImage(
      QImage(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888)
          .convertToFormat(QImage::Format_RGB32));
  return true;
}

}  // namespace zeti_qt
