#include "page_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace zeti_qt {

PageWidget::PageWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(40, 24);
}

void PageWidget::update_device_rect(int left, int top, int width, int height) {
  const qreal ratio = devicePixelRatioF();
  const int x0 = static_cast<int>(std::floor(left / ratio));
  const int y0 = static_cast<int>(std::floor(top / ratio));
  const int x1 = static_cast<int>(std::ceil((left + width) / ratio));
  const int y1 = static_cast<int>(std::ceil((top + height) / ratio));
  update(QRect(x0, y0, x1 - x0, y1 - y0));
}

void PageWidget::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.fillRect(e->rect(), Qt::black);
  if (!source_) return;
  const QImage& image = source_();
  // The image holds device pixels: drawn into its size divided by the screen's ratio
  // it covers the widget one to one. The painter is clipped to the region being
  // repainted.
  const qreal ratio = devicePixelRatioF();
  p.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image,
              QRectF(image.rect()));
}

void PageWidget::report_size() {
  if (!resized_) return;
  const qreal ratio = devicePixelRatioF();
  resized_(static_cast<int>(std::lround(width() * ratio)),
           static_cast<int>(std::lround(height() * ratio)));
}

void PageWidget::resizeEvent(QResizeEvent*) {
  report_size();
}

// Moved to a screen of another pixel density: the same widget has another number of
// device pixels.
bool PageWidget::event(QEvent* e) {
  const bool handled = QWidget::event(e);
  if (e->type() == QEvent::ScreenChangeInternal) report_size();
  return handled;
}

}  // namespace zeti_qt
