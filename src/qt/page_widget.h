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
  // Repaints a rectangle given in device pixels.
  void update_device_rect(int left, int top, int width, int height);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void report_size();

  std::function<const QImage&()> source_;
  std::function<void(int, int)> resized_;
};

}  // namespace zeti_qt
