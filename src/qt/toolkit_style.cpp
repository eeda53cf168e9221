#include "toolkit_style.h"

#include <QPainter>
#include <QStyleOption>

#include "resource_bitmap.h"

namespace zeti_qt {

// Filled rather than drawn as lines, so each edge covers exactly its row or column of
// the rectangle at any scale of the screen.
void draw_frame_3d(QPainter& p, const QRect& r, bool sunken) {
  const QColor light(255, 255, 255), dark(128, 128, 128);
  const QColor& upper = sunken ? dark : light;
  const QColor& lower = sunken ? light : dark;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), upper);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), upper);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), lower);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), lower);
}

QRect grid_rect(const QImage& grid, int column, int row) {
  const int w = grid.width() / 2, h = grid.height() / 2;
  return QRect(column * w, row * h, w, h);
}

namespace {

QImage grid_part(const QImage& grid, int column, int row) {
  return grid.isNull() ? QImage() : grid.copy(grid_rect(grid, column, row));
}

}  // namespace

ToolkitStyle::ToolkitStyle(const zeti::ResourceFile& resources)
    : check_(resource_bitmap(resources, 4006)),
      radio_(resource_bitmap(resources, 4027)),
      ok_(resource_bitmap(resources, 4025)),
      cancel_(resource_bitmap(resources, 4003)) {}

void ToolkitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  const bool check = element == PE_IndicatorCheckBox, radio = element == PE_IndicatorRadioButton;
  const QImage& grid = check ? check_ : radio_;
  if ((check || radio) && !grid.isNull()) {
    const bool on = option->state & (State_On | State_NoChange);
    const bool focused = option->state & State_HasFocus;
    const QImage image = grid_part(grid, on ? 1 : 0, focused ? 1 : 0);
    const QRect r = option->rect;
    painter->drawImage(QPoint(r.left(), r.top() + (r.height() - image.height()) / 2), image);
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int ToolkitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight ||
      metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
    return 12;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QImage ToolkitStyle::button_mark(int item, bool focused, bool enabled) const {
  const QImage& grid = item == 1 ? ok_ : item == 2 ? cancel_ : QImage();
  return grid_part(grid, focused ? 1 : 0, enabled ? 1 : 0);
}

}  // namespace zeti_qt
