// The picture viewer's window (ZView): a top-level window that shows the view the core
// composes, follows its size, opens menu 127 on a left click (a wait cursor while the
// viewer is busy), and gives the core its file dialogs and the clipboard. It is made
// when the core first opens it and goes when the user closes it.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "download/menu_template.h"
#include "menu_builder.h"
#include "picture/viewer.h"
#include "platform/viewer_window_port.h"

namespace zeti_qt {

class ViewerWidget;

class ViewerWindow final : public zeti::ViewerWindowPort {
 public:
  // `menu` is menu 127; `viewer` the core's viewer this window shows.
  ViewerWindow(zeti::Viewer& viewer, zeti::MenuTemplate menu);
  ~ViewerWindow() override;

  // The window, null while it is not open.
  QWidget* widget();
  // Closes the window as the user does (the program ends with its main window).
  void close();
  // The busy mark changed: the cursor follows it.
  void busy_changed(bool busy);

  void open() override;
  void set_caption(std::string_view text) override;
  bool resize_client(int width, int height) override;
  void invalidate_rows(int first, int last) override;
  void menu_check(int command, bool on) override;
  void menu_enable(int command, bool on) override;
  bool choose_file(const zeti::FileRequest& request, zeti::FileChoice& choice) override;
  bool clipboard_put(const zeti::RgbaImage& image) override;

 private:
  friend class ViewerWidget;
  void closed();

  zeti::Viewer& viewer_;
  zeti::MenuTemplate menu_template_;
  QPointer<ViewerWidget> widget_;
};

}  // namespace zeti_qt
