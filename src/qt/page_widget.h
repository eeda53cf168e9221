// The page window: shows the image the core composes of the page and its margins,
// repainting what the core reports as changed.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace zeti_qt {

class PageWidget final : public QWidget {
  Q_OBJECT
 public:
  explicit PageWidget(QWidget* parent);
  // The image of the whole client area; called when painting.
  void set_source(std::function<const QImage&()> source) { source_ = std::move(source); }
  // Called with the new client size.
  void set_resized(std::function<void(int, int)> resized) { resized_ = std::move(resized); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::function<const QImage&()> source_;
  std::function<void(int, int)> resized_;
};

}  // namespace zeti_qt
