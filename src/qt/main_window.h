// The main window: menu 201 from the program's resources, the page window and the
// tool windows around it (toolbar, status line, dial board), the 42 ms timer that runs the core's
// tick, the watch on the line's descriptor that runs the pump as soon as bytes arrive, and the
// keyboard filter in front of it all. It is the core's main-window and page-window
// port.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "app/zeti.h"
#include "menu_builder.h"
#include "platform/main_window_port.h"
#include "platform/page_window_port.h"

namespace zeti_qt {

class PageWidget;
class QtDialog;
class QtDialogHost;
class ToolWindow;
class ViewerWindow;

struct WindowOptions {
  std::string snapshot;        // write the page here when the playback ended, then close
  double snapshot_after = -1;  // or, when 0 or more, after this many seconds of timer time
};

class MainWindow final : public QMainWindow,
                         public zeti::MainWindowPort,
                         public zeti::PageWindowPort {
  Q_OBJECT
 public:
  MainWindow();
  ~MainWindow() override;
  // Starts the core; false with a German message when the program cannot run.
  bool start(const zeti::StartOptions& options, const WindowOptions& window, std::string& message);
  zeti::Zeti& core() { return *zeti_; }
  int exit_code() const { return exit_code_; }
  // The image the page window shows now.
  QImage page_image();
  // An open tool window, null when it is not open.
  ToolWindow* tool(zeti::ToolWindowKind kind) { return tools_[static_cast<size_t>(kind)].get(); }
  QWidget* page_widget();
  // The picture viewer's window, null while it is not open.
  QWidget* viewer_widget();

  // MainWindowPort
  void menu_enable(int command, bool on) override;
  void menu_check(int command, bool on) override;
  void menu_text(int command, std::string_view text) override;
  void status_text(zeti::StatusField field, std::string_view text) override;
  void resize_page_window(int width, int height) override;
  void close() override;
  void tool_windows_changed(unsigned reopen) override;
  void tool_window_relayout(int kind) override;
  void status_lamp(int item, bool lit) override;
  void toolbar_check(int command, bool on) override;
  void toolbar_enable(int command, bool on) override;
  bool clipboard_put(std::string_view text, const zeti::RgbaImage* image) override;
  void selection_changed() override;
  void set_caption(std::string_view text) override;
  // PageWindowPort
  void invalidate(const zeti::PixelRect& rect) override;
  void update_now() override;
  void show_font_size(std::string_view text) override;
  void show_columns(int columns) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void tick();
  // Watches the descriptor the line waits on (none, a new one, the same one again).
  void watch_line();
  // The line's descriptor is readable: the pump runs now, not at the next tick.
  void line_readable();
  // One key event through the key mapping; true when it consumed the key.
  bool map_key(QObject* watched, const QKeyEvent& key);
  void remember_geometry();
  void stop();
  bool write_snapshot();
  // Lays the tool windows and the page window out in the client area.
  void dock();
  // Gives a freshly opened tool window the texts and states it missed.
  void restore_tool_state(zeti::ToolWindowKind kind);
  // The tooltip of a toolbar button for its present state.
  void show_tip(QtDialog& toolbar, int command);

  std::unique_ptr<zeti::Zeti> zeti_;
  std::unique_ptr<QtDialogHost> dialogs_;
  QWidget* client_ = nullptr;  // the page window and the docked tool windows
  PageWidget* page_ = nullptr;
  std::array<std::unique_ptr<ToolWindow>, 3> tools_;
  std::unique_ptr<ViewerWindow> viewer_;
  QTimer timer_;
  std::unique_ptr<QSocketNotifier> line_notifier_;  // on the line's descriptor, if any
  MenuActions actions_;
  // What the tool windows show, kept so that a reopened window shows it again.
  std::map<int, std::string> status_texts_;  // by item
  std::map<int, bool> lamps_, toolbar_checked_, toolbar_enabled_;
  QImage image_;
  bool image_stale_ = true;  // the pixel rows changed since image_ was composed
  WindowOptions options_;
  bool stopped_ = false;
  bool closing_ = false;                       // the window closes once the hang-up has ended
  bool geometry_known_ = false;                // the stored rectangle was applied
  bool caps_lock_ = false, num_lock_ = false;  // as last seen: Qt cannot ask
  bool menu_suspended_ = false;                // the key mapping waits for a menu
  bool after_dead_key_ = false;                // the last key pressed was a dead key
  // The key event last mapped, known again while it propagates to the parents.
  struct SeenKey {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 time = 0;
    bool consumed = false;
    bool same(const SeenKey& o) const {
      return event == o.event && type == o.type && key == o.key && time == o.time;
    }
  } seen_;
  struct {
    int key = 0;
    bool pending = false;  // a shortcut override was mapped; its press is still to come
    bool consumed = false;
  } override_;
  int exit_code_ = 0;
};

}  // namespace zeti_qt
