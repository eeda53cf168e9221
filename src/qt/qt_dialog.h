// One open dialog on Qt: the QDialog built from a template, its items by number, and
// the core's dialog procedure that receives the items' events.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <map>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

#include "download/dialog_template.h"
#include "download/resource_file.h"
#include "platform/dialog_host.h"

namespace zeti_qt {

class QtDialog final : public QObject, public zeti::Dialog {
  Q_OBJECT
 public:
  // `pictures`: the resources the bitmaps of bitmap buttons come from (may be null).
  QtDialog(QWidget* owner, const zeti::DialogTemplate& dlg, int number, zeti::DialogProc proc,
           bool modal, const zeti::ResourceFile* pictures = nullptr);
  ~QtDialog() override;

  QDialog* widget() { return dialog_; }
  bool ended() const { return ended_; }
  int result() const { return result_; }
  // Sends Init; the caller then shows the dialog.
  void start();

  int template_number() const override { return number_; }
  bool has_item(int item) const override;
  uint8_t item_class(int item) const override;
  uint32_t item_style(int item) const override;
  void set_item_style(int item, uint32_t style) override;
  std::string item_text(int item) const override;
  void set_item_text_raw(int item, std::string_view text) override;
  int check_state(int item) const override;
  void set_check_state(int item, int state) override;
  bool enabled(int item) const override;
  void enable(int item, bool on) override;
  bool visible(int item) const override;
  void show(int item, bool on) override;
  zeti::ItemRect item_rect(int item) const override;
  void move_item(int item, const zeti::ItemRect& rect) override;
  void redraw(int item) override;
  int focused_item() const override;
  void focus(int item) override;
  void list_clear(int item) override;
  int list_add(int item, std::string_view text) override;
  int list_insert(int item, int index, std::string_view text) override;
  void list_delete(int item, int index) override;
  int list_count(int item) const override;
  std::string list_text(int item, int index) const override;
  int list_selection(int item) const override;
  void list_select(int item, int index) override;
  void edit_limit(int item, int max_chars) override;
  void edit_select(int item, int start, int end) override;
  void edit_replace_selection(int item, std::string_view text) override;
  void set_scroll(int item, int min, int max, int pos) override;
  void set_item_bitmap(int item, const zeti::ResourceFile& file, int number) override;
  std::string caption() const override;
  void set_caption(std::string_view text) override;
  zeti::ItemRect rect() const override;
  bool minimized() const override;
  void set_icon(int icon) override;
  void send_command(int item, int notification) override;
  void end(int result) override;

  // Tool windows place their items in pixels and may be resized.
  QWidget* item_widget(int item);
  void allow_resizing(const QSize& minimum);

  // Events from the widgets and the window.
  void deliver(const zeti::DialogEvent& event);
  // A typed character (Char) to the procedure: true when it took the key.
  bool deliver_key(const zeti::DialogEvent& event);
  bool close_requested();
  // A window with a sizing border: its new client size to the procedure, in dialog units.
  void resized(const QSize& pixels);
  // The window moved: its new position to the procedure, in dialog units.
  void moved(const QPoint& pixels);

 private:
  struct Item {
    zeti::DialogItem spec;  // as in the template; style updated by set_item_style
    QWidget* widget = nullptr;
    int check = 0;
  };
  Item* find(int item);
  const Item* find(int item) const;
  QLineEdit* line_edit(int item) const;
  void build(const zeti::DialogTemplate& dlg);
  QWidget* make_widget(Item& item);
  QRect to_pixels(int x, int y, int cx, int cy) const;
  void connect_events(Item& item);
  void set_radio(QRadioButton* r, bool on);
  void radio_tab_stops();

  QDialog* dialog_;
  const zeti::ResourceFile* pictures_;
  QImage atlas_;  // the glyph atlas for glyph captions, made when a button needs it
  int number_;
  zeti::DialogProc proc_;
  bool modal_;
  bool ended_ = false;
  bool started_ = false;  // sizes reach the procedure only after its Init
  int result_ = 0;
  QFont font_;
  double unit_x_ = 1.5, unit_y_ = 1.625;  // pixels per dialog unit
  QSize size_;                            // the size and kSize... state last told
  int size_state_ = zeti::kSizeRestored;
  std::map<int, Item> items_;
  std::vector<QButtonGroup*> radio_groups_;  // owned by the dialog
};

}  // namespace zeti_qt
