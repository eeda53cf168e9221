// One tool window on screen (toolbar, status line or dial board): its template built
// by the dialog builder, docked as a child of the main window's client area or
// floating as a window of its own, its items placed where the core's layout says.
// Clicks go to the core; a floating window's close box hides it through the core.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/zeti.h"

namespace zeti_qt {

class QtDialog;

class ToolWindow final : public QObject {
  Q_OBJECT
 public:
  // `post` runs a call after the current event (a click may change the tool windows).
  ToolWindow(zeti::Zeti& z, zeti::ToolWindowKind kind, QWidget* dock_parent,
             std::function<void(std::function<void()>)> post);
  ~ToolWindow() override;

  bool ok() const { return dialog_ != nullptr; }
  bool floating() const { return floating_; }
  QtDialog* dialog() { return dialog_.get(); }
  // Follows the docking: hidden, shown floating, or docked at the rectangle.
  void place(const zeti::DockedTool& docked);
  // The core's layout of the items for the present client size.
  void relayout();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool procedure(zeti::Dialog& dlg, const zeti::DialogEvent& e);
  void take_floating_rect();

  zeti::Zeti& z_;
  zeti::ToolWindowKind kind_;
  bool floating_ = false;
  std::function<void(std::function<void()>)> post_;
  std::unique_ptr<QtDialog> dialog_;
};

}  // namespace zeti_qt
