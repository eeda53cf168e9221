#include "page_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace zeti_qt {

PageWidget::PageWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(40, 24);
}

void PageWidget::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (!source_) {
    p.fillRect(e->rect(), Qt::black);
    return;
  }
  const QImage& image = source_();
  p.fillRect(e->rect(), Qt::black);
  p.drawImage(e->rect().topLeft(), image, e->rect());
}

void PageWidget::resizeEvent(QResizeEvent*) {
  if (resized_) resized_(width(), height());
}

}  // namespace zeti_qt
