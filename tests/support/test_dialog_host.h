// An in-memory dialog host for tests. It builds its items from the parsed template,
// lets a test click, type and select like a user, answers message boxes from a
// script and records every box shown and every command posted.
//
//   TestDialogHost host;
//   host.answer(zeti::kIdNo);                         // the next message box says No
//   host.on_modal([](TestDialog& d) { d.type(13606, "123"); d.click(1); });
//   int r = zeti::dialog_run(host, resources, 136, proc);
//   EXPECT_EQ(host.boxes.at(0).text, "...");
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download/dialog_template.h"
#include "download/resource_file.h"
#include "platform/dialog_host.h"

namespace zeti_test {

struct TestItem {
  zeti::DialogItem def;  // as the template gave it; def.style is kept current
  std::string text;
  int check = 0;
  bool enabled = true, visible = true;
  zeti::ItemRect rect;
  std::vector<std::string> entries;  // list and combo boxes
  int selection = -1;
  int limit = 0;
  int sel_start = 0, sel_end = 0;  // edit selection
  int redraws = 0;                 // repaints asked for (style changes, redraw)
  int text_sets = 0;               // calls of set_item_text_raw
  // Scroll bars: range and thumb position as the procedure set them.
  int scroll_min = 0, scroll_max = 0, scroll_pos = 0;
  int bitmap = 0;  // the bitmap an owner-drawn button was given (set_item_bitmap)
};

class TestDialog : public zeti::Dialog {
 public:
  TestDialog(const zeti::DialogTemplate& dlg, int number, zeti::DialogProc proc);

  // ---- what a user does; each returns false when the item is missing or disabled ----
  // Buttons (auto check boxes toggle, auto radio buttons check themselves and clear
  // the others of their group) and static value fields send their command.
  bool click(int item);
  // Replaces an edit's (or combo box's) text, within its limit, and sends the change.
  bool type(int item, std::string_view text);
  // Selects entry `index` of a list or combo box and sends the selection change.
  bool select(int item, int index);
  bool double_click(int item, int index);
  // Types one character (kCharBackspace, or a cp1252 byte) into a list box that wants
  // keys: true when the procedure took it.
  bool type_key(int item, unsigned character);
  // Works a scroll bar: its arrows, shaft or thumb (kScroll... code; `pos` for the
  // thumb codes). The bar stays where the procedure puts it.
  bool scroll(int item, int code, int pos = 0);
  // The close box: Close, and without a handler the Cancel command.
  void close();
  // An owner-draw request for the item with the given kDraw... state bits.
  bool request_draw(int item, unsigned state = 0);
  void move_to(int x, int y);
  // The window minimised to its icon, or restored (Size with kSizeMinimized or
  // kSizeRestored).
  void minimize();
  void restore();

  // ---- what a test looks at ----
  TestItem* find(int item);
  const TestItem* find(int item) const;
  bool ended() const { return ended_; }
  int result() const { return result_; }
  std::vector<zeti::DialogEvent> events;  // every event delivered to the procedure
  std::vector<TestItem> items;

  // ---- zeti::Dialog ----
  int template_number() const override { return number_; }
  bool has_item(int item) const override { return find(item) != nullptr; }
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
  int focused_item() const override { return focus_; }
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
  std::string caption() const override { return caption_; }
  void set_caption(std::string_view text) override { caption_ = std::string(text); }
  zeti::ItemRect rect() const override { return rect_; }
  bool minimized() const override { return minimized_; }
  void set_icon(int number) override { icon = number; }
  int icon = 0;  // the icon set for the minimised window
  void send_command(int item, int notification) override;
  void end(int result) override;

  // Delivers an event to the procedure (also used by the host for Init and Destroy).
  bool deliver(const zeti::DialogEvent& event);

 private:
  int number_;
  zeti::DialogProc proc_;
  std::string caption_;
  zeti::ItemRect rect_;
  bool minimized_ = false;
  int focus_ = 0;
  bool ended_ = false;
  int result_ = 0;
};

struct MessageBoxRecord {
  std::string text, caption;  // cp1252 bytes
  zeti::MessageBoxStyle style;
  int answer = 0;
};

class TestDialogHost : public zeti::DialogHost {
 public:
  // Queues the answer of the next message box; unscripted boxes get their first button.
  void answer(int button) { answers_.push_back(button); }
  // Queues what the user does in the next modal dialog, after its Init. A modal
  // dialog the script leaves open is closed (close box), then given up with Cancel.
  void on_modal(std::function<void(TestDialog&)> script) { scripts_.push_back(std::move(script)); }

  std::vector<MessageBoxRecord> boxes;
  std::vector<int> posted_commands;
  // Every dialog opened, modal and modeless, in order; they stay alive for inspection.
  std::vector<std::unique_ptr<TestDialog>> dialogs;
  TestDialog* last_dialog() { return dialogs.empty() ? nullptr : dialogs.back().get(); }
  TestDialog* open(const zeti::DialogTemplate& dlg, int number, zeti::DialogProc proc);

  int run_modal(const zeti::DialogTemplate& dlg, int template_number,
                zeti::DialogProc proc) override;
  zeti::Dialog* create_modeless(const zeti::DialogTemplate& dlg, int template_number,
                                zeti::DialogProc proc) override;
  void destroy(zeti::Dialog* dialog) override;
  int message_box(std::string_view text, std::string_view caption,
                  zeti::MessageBoxStyle style) override;
  bool choose_file(const zeti::FileRequest& request, zeti::FileChoice& choice) override;
  void post_command(int command) override { posted_commands.push_back(command); }

  // Queues the answer of the next file dialog (a path: its folder and name; empty: the
  // folder and name the dialog offered); an unscripted file dialog is cancelled. Every
  // request is kept.
  void answer_file(const std::string& path) { file_answers_.push_back(path); }
  std::vector<zeti::FileRequest> file_requests;

 private:
  std::deque<std::string> file_answers_;
  std::deque<int> answers_;
  std::deque<std::function<void(TestDialog&)>> scripts_;
};

// The program's own resources as the build compiled them (ZETI.RES).
bool load_program_resources(zeti::ResourceFile& file);

}  // namespace zeti_test
