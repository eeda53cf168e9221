// The page window: shows the image the core composes of the page and its margins,
// repainting what the core reports as changed. The core works in device pixels, so
// on a high-density screen the page is laid out for the screen's own pixels and
// painted one image pixel to one screen pixel.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace zeti_qt {

class PageWidget final : public QWidget {
  Q_OBJECT
 public:
  explicit PageWidget(QWidget* parent);
  // The image of the whole client area in device pixels; called when painting.
  void set_source(std::function<const QImage&()> source) { source_ = std::move(source); }
  // Called with the new client size in device pixels.
  void set_resized(std::function<void(int, int)> resized) { resized_ = std::move(resized); }
  // Called while the left button is held and moved: the press point and the present
  // one in device pixels; `done` on the release. A click without a move clears.
  void set_dragged(std::function<void(int, int, int, int, bool)> dragged) {
    dragged_ = std::move(dragged);
  }
  // The marked rectangle in device pixels, painted over the page; false for none.
  void set_marked(std::function<bool(QRect&)> marked) { marked_ = std::move(marked); }
  // Repaints a rectangle given in device pixels.
  void update_device_rect(int left, int top, int width, int height);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void report_size();

  std::function<const QImage&()> source_;
  std::function<void(int, int)> resized_;
  std::function<void(int, int, int, int, bool)> dragged_;
  std::function<bool(QRect&)> marked_;
  QPoint press_;  // device pixels
  bool pressed_ = false, moved_ = false;
  QPoint device_point(const QMouseEvent& e) const;
};

}  // namespace zeti_qt
