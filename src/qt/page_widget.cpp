#include "page_widget.h"

#include <QMouseEvent>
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
  // The selection: the cells shown inverted, so that every colour stays readable.
  QRect marked;
  if (marked_ && marked_(marked)) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRectF(marked.left() / ratio, marked.top() / ratio, marked.width() / ratio,
                      marked.height() / ratio),
               Qt::white);
  }
}

QPoint PageWidget::device_point(const QMouseEvent& e) const {
  const qreal ratio = devicePixelRatioF();
  return QPoint(static_cast<int>(std::lround(e.position().x() * ratio)),
                static_cast<int>(std::lround(e.position().y() * ratio)));
}

void PageWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  press_ = device_point(*e);
  pressed_ = true;
  moved_ = false;
}

void PageWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_ || !(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
  const QPoint at = device_point(*e);
  if (!moved_ && (at - press_).manhattanLength() < 4) return;
  moved_ = true;
  if (dragged_) dragged_(press_.x(), press_.y(), at.x(), at.y(), false);
}

void PageWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  pressed_ = false;
  const QPoint at = device_point(*e);
  // A click without a move: -1 for the press point clears the selection.
  if (dragged_) {
    if (moved_)
      dragged_(press_.x(), press_.y(), at.x(), at.y(), true);
    else
      dragged_(-1, -1, -1, -1, true);
  }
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
