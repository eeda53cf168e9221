#include "main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>

#include "display/png_file.h"
#include "download/menu_template.h"
#include "page_widget.h"
#include "qt_dialog.h"
#include "qt_dialog_host.h"
#include "qt_keys.h"
#include "qt_text.h"
#include "resource_bitmap.h"
#include "tool_window.h"
#include "toolkit_style.h"
#include "ui/dialog_helpers.h"
#include "ui/toolbar_layout.h"
#include "viewer_window.h"

namespace zeti_qt {

namespace {

constexpr int kTickMs = 42;

// The keyboard's present state, for the key mapping's resynchronisation.
// The held modifiers come from the window system. Qt has no query for the lock keys,
// so their states are the ones the window saw last (each press toggles).
class QtKeyStates final : public zeti::KeyStates {
 public:
  QtKeyStates(bool caps, bool num) : caps_(caps), num_(num) {}
  bool key_down(int vk) const override {
    const Qt::KeyboardModifiers m = QApplication::queryKeyboardModifiers();
    if (vk == 16) return m & Qt::ShiftModifier;
    if (vk == 17) return m & Qt::ControlModifier;
    if (vk == 18) return m & Qt::AltModifier;
    return false;
  }
  bool key_toggled(int vk) const override { return vk == 20 ? caps_ : vk == 144 ? num_ : false; }

 private:
  bool caps_, num_;
};

// The client area: the page window and the docked tool windows are placed by hand
// where the core's docking says, whenever its size changes.
class ClientArea final : public QWidget {
 public:
  ClientArea(QWidget* parent, std::function<void()> resized)
      : QWidget(parent), resized_(std::move(resized)) {}

 protected:
  void resizeEvent(QResizeEvent*) override { resized_(); }

 private:
  std::function<void()> resized_;
};

int status_item(zeti::StatusField field) {
  switch (field) {
    case zeti::StatusField::Message: return 12201;
    case zeti::StatusField::Font: return 12202;
    case zeti::StatusField::Mode: return 12203;
    case zeti::StatusField::Cps: return 12214;
    case zeti::StatusField::Costs: return 12210;
    case zeti::StatusField::Date: return 12211;
    case zeti::StatusField::Time: return 12212;
    case zeti::StatusField::OnlineTime: return 12213;
  }
  return 0;
}

constexpr zeti::ToolWindowKind kToolKinds[] = {zeti::ToolWindowKind::Toolbar,
                                               zeti::ToolWindowKind::StatusLine,
                                               zeti::ToolWindowKind::DialBoard};

}  // namespace

MainWindow::MainWindow() : zeti_(std::make_unique<zeti::Zeti>()) {
  setWindowTitle(QString::fromUtf8(zeti::kMainCaption));
  client_ = new ClientArea(this, [this] { dock(); });
  setCentralWidget(client_);
  page_ = new PageWidget(client_);
  page_->set_source([this]() -> const QImage& {
    if (image_stale_) {
      image_ = page_image();
      image_stale_ = false;
    }
    return image_;
  });
  page_->set_resized([this](int w, int h) {
    if (!stopped_ && zeti_->decoder->started) {
      zeti::zeti_resize(*zeti_, w, h);
      image_stale_ = true;
      page_->update();
    }
  });
  page_->set_dragged([this](int x0, int y0, int x1, int y1, bool) {
    if (stopped_ || !zeti_->decoder->started) return;
    if (x0 < 0)
      zeti::keep_select_clear(*zeti_);
    else
      zeti::keep_select(*zeti_, x0, y0, x1, y1);
  });
  page_->set_marked([this](QRect& rect) {
    zeti::PixelRect r;
    if (stopped_ || !zeti::keep_selection_rect(*zeti_, r)) return false;
    rect = QRect(r.left, r.top, r.width(), r.height());
    return true;
  });
  dialogs_ = std::make_unique<QtDialogHost>(this, [this](int command) {
    if (!stopped_) zeti::zeti_command(*zeti_, command);
    watch_line();
  });
  zeti_->dialogs = dialogs_.get();
  zeti_->window = this;
  zeti_->page_window = this;
  connect(&timer_, &QTimer::timeout, this, &MainWindow::tick);
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  zeti_->viewer.window = nullptr;
  viewer_.reset();
  stop();
  for (auto& t : tools_) t.reset();  // before the client area takes its children along
}

bool MainWindow::start(const zeti::StartOptions& options, const WindowOptions& window,
                       std::string& message) {
  options_ = window;
  zeti::ResourceFile resources;
  if (zeti::res_load_file(resources, options.resource_file)) {
    zeti::ResourceEntry entry;
    zeti::MenuTemplate menu;
    if (zeti::find_resource(resources, zeti::kResMenu, 201, entry) &&
        zeti::menu_template_parse(zeti::res_data(resources, entry), menu))
      actions_ = build_menu(menuBar(), menu, [this](int command) {
        if (!stopped_) zeti::zeti_command(*zeti_, command);
        watch_line();
      });
    zeti::MenuTemplate viewer_menu;
    if (zeti::find_resource(resources, zeti::kResMenu, 127, entry))
      zeti::menu_template_parse(zeti::res_data(resources, entry), viewer_menu);
    viewer_ = std::make_unique<ViewerWindow>(zeti_->viewer, std::move(viewer_menu));
    zeti_->viewer.window = viewer_.get();
  }
  dialogs_->set_pictures(&zeti_->resources);
  dialogs_->set_unattended(!options_.snapshot.empty());
  if (!zeti::zeti_start(*zeti_, options)) {
    message = zeti_->message;
    return false;
  }
  QApplication::setStyle(new ToolkitStyle(zeti_->resources));
  QApplication::setWindowIcon(QPixmap::fromImage(resource_icon(zeti_->resources, 5001)));
  if (viewer_)
    zeti_->viewer.busy_changed = [this, shell = zeti_->viewer.busy_changed](bool busy) {
      if (shell) shell(busy);
      viewer_->busy_changed(busy);
    };
  // The first size: the page window at the given size, the docked bands around it.
  const zeti::DockLayout bands = zeti::dock_tool_windows(zeti_->tools.settings, 10000, 10000);
  client_->setMinimumSize(options.width + 10000 - bands.page.cx,
                          options.height + 10000 - bands.page.cy);
  // The stored rectangle of the main window (section WINDOW).
  const int16_t* r = zeti_->window_settings.rect;
  if (r[2] > r[0] && r[3] > r[1]) setGeometry(r[0], r[1], r[2] - r[0], r[3] - r[1]);
  geometry_known_ = true;
  image_stale_ = true;
  timer_.start(kTickMs);
  watch_line();
  return true;
}

QWidget* MainWindow::page_widget() {
  return page_;
}

QWidget* MainWindow::viewer_widget() {
  return viewer_ ? viewer_->widget() : nullptr;
}

QImage MainWindow::page_image() {
  const zeti::RgbImage& rgb = zeti::zeti_page_image(*zeti_);
  if (rgb.width <= 0 || rgb.height <= 0) return QImage();
  return QImage(rgb.rgb.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888).copy();
}

// Readable means bytes wait in the device; they stay there until the driver reads
// them, so whatever keeps the window busy, nothing is lost, and a notifier that is off
// for a while only delays them to the next tick.
void MainWindow::watch_line() {
  const int fd = stopped_ ? -1 : zeti::zeti_line_fd(*zeti_);
  if (line_notifier_ && line_notifier_->socket() != fd) line_notifier_.reset();
  if (fd < 0) return;
  if (!line_notifier_) {
    line_notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(line_notifier_.get(), &QSocketNotifier::activated, this, &MainWindow::line_readable);
  }
  line_notifier_->setEnabled(true);
}

void MainWindow::line_readable() {
  if (stopped_) return;
  const bool watch = zeti::zeti_line_ready(*zeti_);
  if (!watch && line_notifier_) line_notifier_->setEnabled(false);  // the decoder is behind
  if (watch) watch_line();
}

void MainWindow::tick() {
  if (stopped_) return;
  zeti::zeti_tick(*zeti_);
  watch_line();
  if (closing_ && !zeti_->shell.hanging_up) {
    QMainWindow::close();
    return;
  }
  const double seconds = zeti_->shell.ticks * kTickMs / 1000.0;
  if (!options_.snapshot.empty() &&
      (options_.snapshot_after >= 0 ? seconds >= options_.snapshot_after
                                    : zeti_->shell.played_out)) {
    exit_code_ = write_snapshot() ? 0 : 1;
    options_.snapshot.clear();
    QMainWindow::close();
    // The program ends now, whatever the line or a dialog is doing: the event loops
    // end (a dialog's own returns as cancelled), the window's end stops the core.
    QCoreApplication::exit(exit_code_);
  }
}

bool MainWindow::write_snapshot() {
  std::string error;
  zeti_->renderer.flush();
  if (zeti::png_write(options_.snapshot, zeti::zeti_page_image(*zeti_), &error)) return true;
  fprintf(stderr, "zeti: %s\n", error.c_str());
  return false;
}

void MainWindow::stop() {
  if (stopped_) return;
  stopped_ = true;
  if (viewer_) viewer_->close();  // else it would keep the program running
  timer_.stop();
  line_notifier_.reset();
  if (zeti_->decoder->started) zeti::zeti_stop(*zeti_);
}

// Closing hangs up first; the window goes when the hang-up has ended (the line is
// offline or its 7.5 seconds have passed).
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!stopped_ && !closing_ && zeti_->shell.online) {
    closing_ = true;
    zeti::zeti_command(*zeti_, 20016);
    event->ignore();
    return;
  }
  stop();
  event->accept();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  remember_geometry();
  QMainWindow::moveEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  remember_geometry();
  QMainWindow::resizeEvent(event);
}

// Every move and size of the main window is kept in section WINDOW; while maximised
// the 1:1 command has no room to work and is greyed.
void MainWindow::remember_geometry() {
  if (!geometry_known_ || stopped_) return;
  menu_enable(20059, !isMaximized());
  if (isMaximized() || isMinimized()) return;
  const QRect g = geometry();
  int16_t* r = zeti_->window_settings.rect;
  r[0] = static_cast<int16_t>(g.left());
  r[1] = static_cast<int16_t>(g.top());
  r[2] = static_cast<int16_t>(g.left() + g.width());
  r[3] = static_cast<int16_t>(g.top() + g.height());
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) remember_geometry();
  if (event->type() == QEvent::ActivationChange && !stopped_)
    zeti::zeti_focus_changed(*zeti_, isActiveWindow(), QtKeyStates(caps_lock_, num_lock_));
  QMainWindow::changeEvent(event);
}

// The keyboard filter: keys for the main window go through the key mapping first.
// A press reaches it first as its shortcut override, before the menu bar's mnemonics
// can take it: a key the mapping consumes (Alt+X, which ends the program) is accepted
// there, one it passes on (Alt+A) opens its menu, and the press that follows gets the
// same answer without being mapped again. An event that propagates to the parents of its widget
// passes the filter once for each of them; it is mapped only the first time.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease &&
       type != QEvent::ShortcutOverride) ||
      stopped_)
    return QMainWindow::eventFilter(watched, event);
  // On a real display a key reaches the top-level QWindow before its widgets: only a
  // widget's turn counts, or the first pass would mark the event as seen unmapped.
  if (!qobject_cast<QWidget*>(watched)) return QMainWindow::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const SeenKey now{event, type, key->key(), key->timestamp()};
  bool consumed;
  if (seen_.same(now)) {
    consumed = seen_.consumed;
  } else {
    if (type == QEvent::KeyPress && override_.pending && override_.key == key->key())
      consumed = override_.consumed;
    else
      consumed = map_key(watched, *key);
    override_.pending = type == QEvent::ShortcutOverride;
    override_.key = key->key();
    override_.consumed = consumed;
    seen_ = now;
    seen_.consumed = consumed;
  }
  if (!consumed) return QMainWindow::eventFilter(watched, event);
  if (type == QEvent::ShortcutOverride) event->accept();
  return true;
}

bool MainWindow::map_key(QObject* watched, const QKeyEvent& key) {
  const bool press = key.type() != QEvent::KeyRelease;
  if (press && !key.isAutoRepeat()) {
    if (key.key() == Qt::Key_CapsLock) caps_lock_ = !caps_lock_;
    if (key.key() == Qt::Key_NumLock) num_lock_ = !num_lock_;
  }
  // While a menu is open every key goes to it; afterwards the mapping takes the
  // modifier and lock states anew.
  const bool menu_open = QApplication::activePopupWidget() != nullptr;
  if (menu_open != menu_suspended_) {
    menu_suspended_ = menu_open;
    zeti::zeti_focus_changed(*zeti_, !menu_open, QtKeyStates(caps_lock_, num_lock_));
  }
  QWidget* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this || menu_open) return false;
  TranslatedKey t = translate_key(key, !press);
  // After a dead key the next key's text is the composition, not its own character.
  if (after_dead_key_) t.character = 0;
  if (press && !is_modifier_key(key.key())) after_dead_key_ = is_dead_key(key.key());
  if (!t.virtual_key && !t.character) return false;
  const bool consumed = zeti::zeti_key(*zeti_, t.virtual_key, t.key_data, t.character);
  watch_line();
  return consumed;
}

// A toolbar button is greyed with its menu item.
void MainWindow::menu_enable(int command, bool on) {
  if (auto it = actions_.find(command); it != actions_.end()) it->second->setEnabled(on);
  if (const int button = zeti::toolbar_button_of_menu_item(command)) toolbar_enable(button, on);
}
void MainWindow::menu_check(int command, bool on) {
  if (auto it = actions_.find(command); it != actions_.end()) {
    it->second->setCheckable(true);
    it->second->setChecked(on);
  }
  // The conceal button is pressed while concealed text is revealed, as the menu item is
  // checked; the attribute button while the attribute display is off, when the menu
  // item is not.
  if (command == 20010) toolbar_check(command, on);
  if (command == 20004) toolbar_check(command, !on);
}
void MainWindow::menu_text(int command, std::string_view text) {
  if (auto it = actions_.find(command); it != actions_.end())
    it->second->setText(from_cp1252(text));
}
void MainWindow::status_text(zeti::StatusField field, std::string_view text) {
  const int item = status_item(field);
  status_texts_[item] = std::string(text);
  if (ToolWindow* t = tool(zeti::ToolWindowKind::StatusLine); t && t->dialog())
    zeti::set_item_text(*t->dialog(), item, "%s", status_texts_[item].c_str());
}
void MainWindow::status_lamp(int item, bool lit) {
  lamps_[item] = lit;
  if (ToolWindow* t = tool(zeti::ToolWindowKind::StatusLine); t && t->dialog())
    zeti::set_check(*t->dialog(), item, lit);
}
void MainWindow::toolbar_check(int command, bool on) {
  toolbar_checked_[command] = on;
  if (ToolWindow* t = tool(zeti::ToolWindowKind::Toolbar); t && t->dialog()) {
    zeti::set_check(*t->dialog(), command, on);
    show_tip(*t->dialog(), command);
  }
}
void MainWindow::show_tip(QtDialog& toolbar, int command) {
  if (QWidget* button = toolbar.item_widget(command))
    button->setToolTip(from_cp1252(zeti::toolbar_button_tip(command, toolbar_checked_[command])));
}
void MainWindow::toolbar_enable(int command, bool on) {
  toolbar_enabled_[command] = on;
  if (ToolWindow* t = tool(zeti::ToolWindowKind::Toolbar); t && t->dialog())
    t->dialog()->enable(command, on);
}

void MainWindow::restore_tool_state(zeti::ToolWindowKind kind) {
  QtDialog* d = tool(kind) ? tool(kind)->dialog() : nullptr;
  if (!d) return;
  if (kind == zeti::ToolWindowKind::StatusLine) {
    for (const auto& [item, text] : status_texts_)
      zeti::set_item_text(*d, item, "%s", text.c_str());
    for (const auto& [item, lit] : lamps_) zeti::set_check(*d, item, lit);
  } else if (kind == zeti::ToolWindowKind::Toolbar) {
    for (const auto& [command, on] : toolbar_checked_) zeti::set_check(*d, command, on);
    for (const auto& [command, on] : toolbar_enabled_) d->enable(command, on);
    for (const zeti::ToolbarButton& b : zeti_->tools.settings.toolbar.buttons)
      show_tip(*d, b.command);
  }
}

void MainWindow::tool_windows_changed(unsigned reopen) {
  auto post = [this](std::function<void()> call) {
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)] {
          if (!stopped_) call();
        },
        Qt::QueuedConnection);
  };
  // Opened in the program's order: the dial board, the status line, the toolbar.
  for (zeti::ToolWindowKind kind :
       {zeti::ToolWindowKind::DialBoard, zeti::ToolWindowKind::StatusLine,
        zeti::ToolWindowKind::Toolbar}) {
    auto& slot = tools_[static_cast<size_t>(kind)];
    if (reopen & (1u << static_cast<unsigned>(kind))) slot.reset();
    if (slot) continue;
    slot = std::make_unique<ToolWindow>(*zeti_, kind, client_, post);
    restore_tool_state(kind);
  }
  dock();
}

void MainWindow::tool_window_relayout(int kind) {
  if (kind >= 0 && kind < 3 && tools_[size_t(kind)]) tools_[size_t(kind)]->relayout();
}

void MainWindow::dock() {
  const zeti::DockLayout d =
      zeti::dock_tool_windows(zeti_->tools.settings, client_->width(), client_->height());
  for (zeti::ToolWindowKind kind : kToolKinds)
    if (ToolWindow* t = tool(kind)) t->place(zeti::docked(d, kind));
  page_->setGeometry(d.page.x, d.page.y, d.page.cx, d.page.cy);
}
// The size is taken in the window system's pixels, so the 1:1 size looks the same on
// every screen; on a high-density one the layout then chooses a larger cell for it.
void MainWindow::resize_page_window(int width, int height) {
  if (isMaximized()) return;
  const QSize extra = size() - page_->size();
  client_->setMinimumSize(40, 24);
  resize(width + extra.width(), height + extra.height());
}
void MainWindow::close() {
  QMetaObject::invokeMethod(
      this, [this] { QMainWindow::close(); }, Qt::QueuedConnection);
}

void MainWindow::invalidate(const zeti::PixelRect& r) {
  image_stale_ = true;
  page_->update_device_rect(r.left, r.top, r.width(), r.height());
}
void MainWindow::update_now() {
  page_->repaint();
}
void MainWindow::show_font_size(std::string_view text) {
  status_text(zeti::StatusField::Font, text);
}
void MainWindow::show_columns(int columns) {
  toolbar_check(20060, columns == 80);
}

// The page's text, and its picture where there is one, as two forms of one clipboard
// entry: a text editor takes the text, a painting program the picture.
bool MainWindow::clipboard_put(std::string_view text, const zeti::RgbaImage* image) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  auto data = std::make_unique<QMimeData>();
  data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  if (image && image->width > 0 && image->height > 0)
    data->setImageData(QImage(image->rgba.data(), image->width, image->height, image->width * 4,
                              QImage::Format_RGBA8888)
                           .convertToFormat(QImage::Format_RGB32));
  clipboard->setMimeData(data.release());
  return true;
}

void MainWindow::set_caption(std::string_view text) {
  setWindowTitle(from_cp1252(text));
}

void MainWindow::selection_changed() {
  page_->update();
}

}  // namespace zeti_qt
