#include "tool_window.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "download/dialog_template.h"
#include "qt_dialog.h"
#include "qt_text.h"
#include "ui/dial_board_layout.h"
#include "ui/dialog_helpers.h"
#include "ui/status_line_layout.h"
#include "ui/toolbar_layout.h"

namespace zeti_qt {

namespace {

bool load_template(const zeti::ResourceFile& res, int number, zeti::DialogTemplate& dlg) {
  zeti::ResourceEntry entry;
  return zeti::find_resource(res, zeti::kResDialog, uint16_t(number), entry) &&
         zeti::dialog_template_parse(zeti::res_data(res, entry), dlg);
}

// Where a floating window opens: its stored rectangle grown to show all it shows (the
// message at the width of the template's own text), the frame with its title bar
// fully on the screen. The frame's size is known only once the window is shown, so
// the title bar and borders are taken as the style's.
QRect floating_geometry(zeti::ToolWindowSettings& s, zeti::ToolWindowKind kind, QtDialog& dialog) {
  const QFontMetrics fm(dialog.widget()->font());
  const int message = fm.horizontalAdvance(from_cp1252(dialog.item_text(12201))) + 8;
  const zeti::ToolRect r = zeti::tool_floating_fit(
      s, kind, zeti::tool_floating_rect(zeti::tool_placement(s, kind), kind), message);
  QStyle* style = QApplication::style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const QMargins frame(border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border,
                       border);
  QScreen* screen = QGuiApplication::screenAt(QPoint(r.x + r.cx / 2, r.y + r.cy / 2));
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  const zeti::ToolRect on_screen = zeti::tool_rect_on_screen(
      {r.x - frame.left(), r.y - frame.top(), r.cx + frame.left() + frame.right(),
       r.cy + frame.top() + frame.bottom()},
      {area.x(), area.y(), area.width(), area.height()});
  return QRect(on_screen.x + frame.left(), on_screen.y + frame.top(),
               on_screen.cx - frame.left() - frame.right(),
               on_screen.cy - frame.top() - frame.bottom());
}

}  // namespace

ToolWindow::ToolWindow(zeti::Zeti& z, zeti::ToolWindowKind kind, QWidget* dock_parent,
                       std::function<void(std::function<void()>)> post)
    : z_(z), kind_(kind), post_(std::move(post)) {
  const zeti::ToolPlacement& p = zeti::tool_placement(z.tools.settings, kind);
  floating_ =
      zeti::tool_position(p) == zeti::kToolFloating || zeti::tool_position(p) > zeti::kToolRight;
  zeti::DialogTemplate dlg;
  if (!load_template(z.resources, zeti::tool_template(kind, floating_), dlg)) return;
  dialog_ = std::make_unique<QtDialog>(
      floating_ ? nullptr : dock_parent, dlg, zeti::tool_template(kind, floating_),
      [this](zeti::Dialog& d, const zeti::DialogEvent& e) { return procedure(d, e); }, false,
      &z.resources);
  QWidget* w = dialog_->widget();
  if (floating_) {
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint);
    const zeti::ToolRect min = zeti::tool_min_floating_size(kind);
    dialog_->allow_resizing(QSize(min.cx, min.cy));
    w->setGeometry(floating_geometry(z.tools.settings, kind, *dialog_));
  } else {
    w->setWindowFlags(Qt::Widget);
    w->setParent(dock_parent);
    dialog_->allow_resizing(QSize(0, 0));
  }
  w->installEventFilter(this);
  dialog_->start();
}

ToolWindow::~ToolWindow() {
  if (dialog_) dialog_->widget()->removeEventFilter(this);
}

void ToolWindow::place(const zeti::DockedTool& docked) {
  if (!dialog_) return;
  QWidget* w = dialog_->widget();
  if (!docked.shown) {
    w->hide();
    return;
  }
  if (!floating_ && !docked.floating)
    w->setGeometry(docked.rect.x, docked.rect.y, docked.rect.cx, docked.rect.cy);
  w->show();
  relayout();
}

void ToolWindow::relayout() {
  if (!dialog_ || dialog_->widget()->isHidden()) return;
  const QSize size = dialog_->widget()->size();
  std::vector<zeti::ToolItemPlacement> items;
  switch (kind_) {
    case zeti::ToolWindowKind::Toolbar:
      items = zeti::toolbar_layout(z_.tools.settings.toolbar, size.width(), size.height());
      break;
    case zeti::ToolWindowKind::StatusLine:
      items = zeti::status_line_layout(z_.tools.settings.status, size.width(), size.height());
      break;
    case zeti::ToolWindowKind::DialBoard:
      items = zeti::dial_board_layout(z_.tools.settings.dial, size.width(), size.height());
      break;
  }
  for (const zeti::ToolItemPlacement& p : items) {
    QWidget* item = dialog_->item_widget(p.item);
    if (!item) continue;
    if (p.set_caption) dialog_->set_item_text_raw(p.item, p.caption);
    item->setGeometry(p.rect.x, p.rect.y, p.rect.cx, p.rect.cy);
    item->setVisible(p.visible);
  }
  if (kind_ == zeti::ToolWindowKind::StatusLine) take_floating_rect();
}

void ToolWindow::take_floating_rect() {
  if (!floating_ || !dialog_) return;
  const QRect g = dialog_->widget()->geometry();
  zeti::zeti_tool_window_moved(z_, kind_, {g.x(), g.y(), g.width(), g.height()});
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
  if (dialog_ && watched == dialog_->widget()) {
    if (event->type() == QEvent::Resize) relayout();
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) take_floating_rect();
  }
  return QObject::eventFilter(watched, event);
}

bool ToolWindow::procedure(zeti::Dialog& dlg, const zeti::DialogEvent& e) {
  zeti::Zeti* z = &z_;
  const zeti::ToolWindowKind kind = kind_;
  if (e.kind == zeti::DialogEvent::Close) {
    if (floating_) post_([z, kind] { zeti::zeti_tool_window_closed(*z, kind); });
    return true;  // a docked window has no close box; Escape does nothing
  }
  if (e.kind != zeti::DialogEvent::Command) return e.kind == zeti::DialogEvent::Init;
  const int item = e.item;
  switch (kind_) {
    case zeti::ToolWindowKind::Toolbar: {
      const bool checked = zeti::get_check(dlg, item) != 0;
      post_([z, item, checked] { zeti::zeti_toolbar_click(*z, item, checked); });
      break;
    }
    case zeti::ToolWindowKind::StatusLine:
      post_([z, item] { zeti::zeti_command(*z, item); });
      break;
    case zeti::ToolWindowKind::DialBoard:
      zeti::zeti_dial_board_click(z_, dlg.item_text(item));
      break;
  }
  return true;
}

}  // namespace zeti_qt
