// The toolkit's look on top of the platform style: check boxes and radio buttons from
// the program's own images (bitmaps 4006 and 4027: column 1 checked, row 1 focused),
// and the OK and Cancel marks (4025, 4003) on the dialogs' buttons 1 and 2.
#pragma once

#include <QImage>
#include <QProxyStyle>

#include "download/resource_file.h"

namespace zeti_qt {

// The toolkit's 3-D frame: white above and left, grey below and right (swapped when
// sunken).
void draw_frame_3d(QPainter& p, const QRect& r, bool sunken);
// The toolkit's images come in 2 x 2 grids of states: the part at column, row.
QRect grid_rect(const QImage& grid, int column, int row);

class ToolkitStyle final : public QProxyStyle {
 public:
  explicit ToolkitStyle(const zeti::ResourceFile& resources);
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
  // The 12 x 12 mark of button 1 ("Ok!") or 2 ("Abbruch"): column 1 focused, row 0
  // disabled. Null for other buttons.
  QImage button_mark(int item, bool focused, bool enabled) const;

 private:
  QImage check_, radio_, ok_, cancel_;
};

}  // namespace zeti_qt
