/*
 * Plays dialogs in memory: TestDialogHost::open copies a template into a TestDialog, keeps it in
 * dialogs and delivers Init. Events go through deliver, which logs them and then calls the dialog
 * procedure. Typing, selecting or clicking a button checks the item, updates its state and only
 * then sends the command, so the procedure reads back the new values. The zeti::Dialog setters
 * change items without sending an event. Once end has run, send_command sends nothing, though
 * Destroy still goes out through deliver. Scripted answers and modal scripts are taken from
 * queues, oldest first.
 */
#include "support/test_dialog_host.h"

#include <algorithm>
#include <cctype>

#include "ui/dialog_helpers.h"

namespace zeti_test {
namespace {

using zeti::DialogEvent;

// A combo box passes both this test and has_edit, so it takes the list calls as well as the edit
// calls.
bool is_list(const TestItem& t) {
  return t.def.class_code == zeti::kClassListBox || t.def.class_code == zeti::kClassComboBox;
}
bool has_edit(const TestItem& t) {
  return t.def.class_code == zeti::kClassEdit || t.def.class_code == zeti::kClassComboBox;
}
// The sort bit differs between the two classes, so the class has to be checked along with it.
bool sorted_list(const TestItem& t) {
  return (t.def.class_code == zeti::kClassListBox && (t.def.style & 0x0002)) ||
         (t.def.class_code == zeti::kClassComboBox && (t.def.style & 0x0100));
}
bool less_nocase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts keep bytes above 0x7f from reaching tolower as negative values, which it does not
    // accept.
    return std::tolower(uint8_t(x)) < std::tolower(uint8_t(y));
  });
}
uint32_t button_type(const TestItem& t) {
  return t.def.style & zeti::kButtonTypeMask;
}

int first_button(zeti::MessageBoxButtons b) {
  switch (b) {
    case zeti::MessageBoxButtons::Ok:
    case zeti::MessageBoxButtons::OkCancel: return zeti::kIdOk;
    case zeti::MessageBoxButtons::AbortRetryIgnore: return zeti::kIdAbort;
    case zeti::MessageBoxButtons::YesNoCancel:
    case zeti::MessageBoxButtons::YesNo: return zeti::kIdYes;
    case zeti::MessageBoxButtons::RetryCancel: return zeti::kIdRetry;
  }
  // Reached only by a value outside the enumerators handled above.
  return zeti::kIdOk;
}

}  // namespace

// Style bits become the enabled and visible flags that later calls work on. Focus goes to the
// first enabled, visible tab stop, or stays 0 without one. The procedure is not called yet: open
// delivers Init once the dialog is stored.
TestDialog::TestDialog(const zeti::DialogTemplate& dlg, int number, zeti::DialogProc proc)
    : number_(number),
      proc_(std::move(proc)),
      caption_(dlg.caption),
      rect_{dlg.x, dlg.y, dlg.cx, dlg.cy} {
  for (const zeti::DialogItem& def : dlg.items) {
    TestItem t;
    t.def = def;
    t.text = def.text;
    t.enabled = !(def.style & zeti::kStyleDisabled);
    t.visible = def.style & zeti::kStyleVisible;
    t.rect = {def.x, def.y, def.cx, def.cy};
    items.push_back(std::move(t));
  }
  for (const TestItem& t : items) {
    if ((t.def.style & zeti::kStyleTabStop) && t.enabled && t.visible) {
      focus_ = t.def.id;
      break;
    }
  }
}

// Ids are compared as 16 bits, so -1 finds id 65535; among duplicate ids the first in template
// order wins. The pointer leads into items and holds only while that vector is not resized.
TestItem* TestDialog::find(int item) {
  for (TestItem& t : items)
    if (t.def.id == uint16_t(item)) return &t;
  return nullptr;
}
const TestItem* TestDialog::find(int item) const {
  return const_cast<TestDialog*>(this)->find(item);
}

bool TestDialog::deliver(const DialogEvent& event) {
  // Logged before the call, so events the procedure triggers in turn come later in the list. The
  // procedure gets the caller's event, not the stored copy, which could move when a nested
  // delivery grows the vector.
  events.push_back(event);
  return proc_ && proc_(*this, event);
}

bool TestDialog::click(int item) {
  TestItem* t = find(item);
  if (!t || !t->enabled || !t->visible || ended_) return false;
  if (t->def.class_code == zeti::kClassStatic) return zeti::static_text_clicked(*this, item);
  if (t->def.class_code != zeti::kClassButton || button_type(*t) == 7) return false;
  focus_ = item;
  switch (button_type(*t)) {
    case 3: set_check_state(item, !t->check); break;           // auto check box
    // Steps through 0, 1, 2 and back to 0.
    case 6: set_check_state(item, (t->check + 1) % 3); break;  // auto three-state
    case 9: {                                                  // auto radio button
      // The group runs from the last item with the group style up to the next one.
      size_t at = size_t(t - items.data());
      // With group styles on items 1 and 4, a click on item 3 walks back to 1, then covers items 1
      // to 3 and stops at 4. Only radio buttons of this type are changed, and just the clicked one
      // ends up checked.
      size_t first = at;
      while (first > 0 && !(items[first].def.style & zeti::kStyleGroup)) --first;
      for (size_t i = first; i < items.size(); ++i) {
        if (i > first && (items[i].def.style & zeti::kStyleGroup)) break;
        if (items[i].def.class_code == zeti::kClassButton && button_type(items[i]) == 9)
          set_check_state(items[i].def.id, i == at);
      }
      break;
    }
    default: break;
  }
  send_command(item, zeti::kNotifyClicked);
  return true;
}

bool TestDialog::type(int item, std::string_view text) {
  TestItem* t = find(item);
  if (!t || !t->enabled || !has_edit(*t) || ended_) return false;
  focus_ = item;
  // A limit of 0 means none; with a limit of 3, typing "12345" leaves "123". The caret then goes
  // behind the last character.
  t->text = std::string(text.substr(0, t->limit > 0 ? size_t(t->limit) : text.size()));
  t->sel_start = t->sel_end = int(t->text.size());
  send_command(item, zeti::kNotifyEditChange);
  return true;
}

bool TestDialog::select(int item, int index) {
  TestItem* t = find(item);
  if (!t || !t->enabled || !is_list(*t) || index < 0 || index >= int(t->entries.size()) || ended_)
    return false;
  focus_ = item;
  t->selection = index;
  // A combo box shows its chosen entry as its text, so both must change before the command goes
  // out.
  if (t->def.class_code == zeti::kClassComboBox) t->text = t->entries[size_t(index)];
  send_command(item, zeti::kNotifyListSelChange);
  return true;
}

// Sends the selection change first, then the double click. If the procedure ends the dialog on the
// first, send_command drops the second, yet the result is still true.
bool TestDialog::double_click(int item, int index) {
  if (!select(item, index)) return false;
  send_command(item, zeti::kNotifyListDblClick);
  return true;
}

bool TestDialog::type_key(int item, unsigned character) {
  TestItem* t = find(item);
  if (!t || !t->enabled || t->def.class_code != zeti::kClassListBox ||
      !(t->def.style & zeti::kListWantsKeys) || ended_)
    return false;
  focus_ = item;
  DialogEvent e;
  e.kind = DialogEvent::Char;
  e.item = item;
  e.character = character;
  return deliver(e);
}

// Passes the code and position on without touching scroll_pos; the procedure moves the thumb
// itself through set_scroll.
bool TestDialog::scroll(int item, int code, int pos) {
  TestItem* t = find(item);
  if (!t || !t->enabled || !t->visible || t->def.class_code != zeti::kClassScrollBar || ended_)
    return false;
  DialogEvent e;
  e.kind = DialogEvent::Scroll;
  e.item = item;
  e.notification = code;
  e.x = pos;
  deliver(e);
  return true;
}

void TestDialog::close() {
  if (ended_) return;
  DialogEvent e;
  e.kind = DialogEvent::Close;
  // An unhandled Close turns into a Cancel command. Neither ends the dialog by itself; the
  // procedure has to call end.
  if (!deliver(e)) send_command(zeti::kIdCancel, zeti::kNotifyClicked);
}

// The caller's state bits are kept, with disabled and focused added from the item's present state.
// The result tells whether the item exists, not whether the procedure drew it.
bool TestDialog::request_draw(int item, unsigned state) {
  TestItem* t = find(item);
  if (!t) return false;
  DialogEvent e;
  e.kind = DialogEvent::OwnerDraw;
  e.item = item;
  e.state = state;
  if (!t->enabled) e.state |= zeti::kDrawDisabled;
  if (focus_ == item) e.state |= zeti::kDrawFocused;
  e.x = t->rect.x, e.y = t->rect.y, e.cx = t->rect.cx, e.cy = t->rect.cy;
  deliver(e);
  return true;
}

void TestDialog::move_to(int x, int y) {
  // The new position is stored first, so a procedure that asks for rect() during Move already sees
  // it.
  rect_.x = x;
  rect_.y = y;
  DialogEvent e;
  e.kind = DialogEvent::Move;
  e.x = x, e.y = y;
  deliver(e);
}

void TestDialog::minimize() {
  minimized_ = true;
  DialogEvent e;
  e.kind = DialogEvent::Size;
  e.notification = zeti::kSizeMinimized;
  deliver(e);
}

void TestDialog::restore() {
  minimized_ = false;
  DialogEvent e;
  e.kind = DialogEvent::Size;
  e.notification = zeti::kSizeRestored;
  e.cx = rect_.cx, e.cy = rect_.cy;
  deliver(e);
}

uint8_t TestDialog::item_class(int item) const {
  const TestItem* t = find(item);
  return t ? t->def.class_code : 0;
}
uint32_t TestDialog::item_style(int item) const {
  const TestItem* t = find(item);
  return t ? t->def.style : 0;
}
// Changes the style word alone; enabled, visible and check are separate fields and keep their
// values.
void TestDialog::set_item_style(int item, uint32_t style) {
  if (TestItem* t = find(item)) {
    t->def.style = style;
    ++t->redraws;
  }
}
std::string TestDialog::item_text(int item) const {
  const TestItem* t = find(item);
  return t ? t->text : std::string();
}
void TestDialog::set_item_text_raw(int item, std::string_view text) {
  if (TestItem* t = find(item)) {
    t->text = std::string(text);
    ++t->text_sets;
  }
}
int TestDialog::check_state(int item) const {
  const TestItem* t = find(item);
  return t ? t->check : 0;
}
void TestDialog::set_check_state(int item, int state) {
  TestItem* t = find(item);
  if (!t || t->def.class_code != zeti::kClassButton) return;
  t->check = state;
  // The checked bit in the style follows check, so item_style and check_state agree; any non-zero
  // state, 2 included, sets it.
  t->def.style = state ? t->def.style | zeti::kCheckedBit : t->def.style & ~zeti::kCheckedBit;
  ++t->redraws;
}
bool TestDialog::enabled(int item) const {
  const TestItem* t = find(item);
  return t && t->enabled;
}
void TestDialog::enable(int item, bool on) {
  if (TestItem* t = find(item)) t->enabled = on;
}
bool TestDialog::visible(int item) const {
  const TestItem* t = find(item);
  return t && t->visible;
}
void TestDialog::show(int item, bool on) {
  if (TestItem* t = find(item)) t->visible = on;
}
zeti::ItemRect TestDialog::item_rect(int item) const {
  const TestItem* t = find(item);
  return t ? t->rect : zeti::ItemRect{};
}
void TestDialog::move_item(int item, const zeti::ItemRect& rect) {
  if (TestItem* t = find(item)) t->rect = rect;
}
void TestDialog::redraw(int item) {
  if (TestItem* t = find(item)) ++t->redraws;
}
void TestDialog::focus(int item) {
  if (find(item)) focus_ = item;
}
void TestDialog::list_clear(int item) {
  TestItem* t = find(item);
  if (!t || !is_list(*t)) return;
  t->entries.clear();
  t->selection = -1;
}
int TestDialog::list_add(int item, std::string_view text) {
  return list_insert(item, -1, text);
}
// Returns the index where the entry landed, or -1 if the item is no list. A negative index, or one
// past the end, appends.
int TestDialog::list_insert(int item, int index, std::string_view text) {
  TestItem* t = find(item);
  if (!t || !is_list(*t)) return -1;
  std::string s(text);
  size_t at = index < 0 || index > int(t->entries.size()) ? t->entries.size() : size_t(index);
  // Only a negative index sorts; an explicit one is obeyed even in a sorted list. Adding "Beta" to
  // "alpha", "Gamma" gives index 1, and an entry equal to existing ones goes after them.
  if (index < 0 && sorted_list(*t))
    at = size_t(std::upper_bound(t->entries.begin(), t->entries.end(), s, less_nocase) -
                t->entries.begin());
  t->entries.insert(t->entries.begin() + long(at), s);
  // Keeps the same entry selected: with entry 2 selected, an insertion at 2 or before makes it 3.
  if (t->selection >= int(at)) ++t->selection;
  return int(at);
}
void TestDialog::list_delete(int item, int index) {
  TestItem* t = find(item);
  if (!t || !is_list(*t) || index < 0 || index >= int(t->entries.size())) return;
  t->entries.erase(t->entries.begin() + index);
  // Deleting the selected entry leaves no selection; deleting an earlier one shifts the selection
  // down by one.
  if (t->selection == index)
    t->selection = -1;
  else if (t->selection > index)
    --t->selection;
}
int TestDialog::list_count(int item) const {
  const TestItem* t = find(item);
  return t && is_list(*t) ? int(t->entries.size()) : 0;
}
std::string TestDialog::list_text(int item, int index) const {
  const TestItem* t = find(item);
  if (!t || index < 0 || index >= int(t->entries.size())) return {};
  return t->entries[size_t(index)];
}
int TestDialog::list_selection(int item) const {
  const TestItem* t = find(item);
  return t && is_list(*t) ? t->selection : -1;
}
// Unlike select, this sends no command, as it is the program's call and not the user's. An index
// out of range clears the selection but leaves a combo box's text alone.
void TestDialog::list_select(int item, int index) {
  TestItem* t = find(item);
  if (!t || !is_list(*t)) return;
  t->selection = index >= 0 && index < int(t->entries.size()) ? index : -1;
  if (t->def.class_code == zeti::kClassComboBox && t->selection >= 0)
    t->text = t->entries[size_t(t->selection)];
}
// Only type applies the limit; text already present or set by the program is not cut.
void TestDialog::edit_limit(int item, int max_chars) {
  TestItem* t = find(item);
  if (t && has_edit(*t)) t->limit = max_chars > 0 ? max_chars : 0;
}
void TestDialog::edit_select(int item, int start, int end) {
  TestItem* t = find(item);
  if (!t || !has_edit(*t)) return;
  int n = int(t->text.size());
  t->sel_start = std::clamp(start, 0, n);
  // A negative end selects up to the end of the text, and an end before the start gives an empty
  // selection at the start.
  t->sel_end = end < 0 ? n : std::clamp(end, t->sel_start, n);
}
void TestDialog::edit_replace_selection(int item, std::string_view text) {
  TestItem* t = find(item);
  if (!t || !has_edit(*t)) return;
  int n = int(t->text.size());
  // Clamped again because set_item_text_raw can shorten the text and leave the old selection.
  // Replacing 1 to 4 of "abcdef" with "X" gives "aXef" and puts the caret at 2.
  int a = std::clamp(t->sel_start, 0, n), b = std::clamp(t->sel_end, a, n);
  t->text.replace(size_t(a), size_t(b - a), text);
  t->sel_start = t->sel_end = a + int(text.size());
}
void TestDialog::set_scroll(int item, int min, int max, int pos) {
  TestItem* t = find(item);
  if (!t || t->def.class_code != zeti::kClassScrollBar) return;
  t->scroll_min = min;
  // A maximum below the minimum is raised to it, so the clamp on the next line has a valid range.
  t->scroll_max = std::max(min, max);
  t->scroll_pos = std::clamp(pos, t->scroll_min, t->scroll_max);
}
void TestDialog::send_command(int item, int notification) {
  if (ended_) return;
  DialogEvent e;
  e.kind = DialogEvent::Command;
  e.item = item;
  e.notification = notification;
  deliver(e);
}
void TestDialog::set_item_bitmap(int item, const zeti::ResourceFile&, int number) {
  if (TestItem* t = find(item)) t->bitmap = number;
}

void TestDialog::end(int result) {
  // The first result stands; later calls change nothing.
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

TestDialog* TestDialogHost::open(const zeti::DialogTemplate& dlg, int number,
                                 zeti::DialogProc proc) {
  dialogs.push_back(std::make_unique<TestDialog>(dlg, number, std::move(proc)));
  // The plain pointer stays valid when the procedure opens further dialogs, since the vector moves
  // only the owning pointers.
  TestDialog* d = dialogs.back().get();
  DialogEvent init;
  init.kind = DialogEvent::Init;
  d->deliver(init);
  return d;
}

int TestDialogHost::run_modal(const zeti::DialogTemplate& dlg, int template_number,
                              zeti::DialogProc proc) {
  TestDialog* d = open(dlg, template_number, std::move(proc));
  // A dialog ended during Init takes no script, which stays queued for the next modal dialog.
  if (!scripts_.empty() && !d->ended()) {
    auto script = std::move(scripts_.front());
    // Removed before it runs, so a modal dialog opened from within this script takes the next one
    // in the queue.
    scripts_.pop_front();
    script(*d);
  }
  if (!d->ended()) d->close();
  // Reached when the procedure did not end the dialog on Close or Cancel, so run_modal always has
  // a result.
  if (!d->ended()) d->end(zeti::kIdCancel);
  destroy(d);
  return d->result();
}

zeti::Dialog* TestDialogHost::create_modeless(const zeti::DialogTemplate& dlg, int template_number,
                                              zeti::DialogProc proc) {
  return open(dlg, template_number, std::move(proc));
}

void TestDialogHost::destroy(zeti::Dialog* dialog) {
  auto* d = static_cast<TestDialog*>(dialog);
  if (!d) return;
  // Marks an open dialog as ended without changing its result, so commands sent while Destroy is
  // handled are dropped. The object stays in dialogs, which lets run_modal read the result
  // afterwards.
  d->end(d->result());
  DialogEvent e;
  e.kind = DialogEvent::Destroy;
  d->deliver(e);
}

int TestDialogHost::message_box(std::string_view text, std::string_view caption,
                                zeti::MessageBoxStyle style) {
  MessageBoxRecord r{std::string(text), std::string(caption), style, first_button(style.buttons)};
  // Without a queued answer the box keeps its first button, set in the record above.
  if (!answers_.empty()) {
    r.answer = answers_.front();
    answers_.pop_front();
  }
  boxes.push_back(r);
  return r.answer;
}

bool TestDialogHost::choose_file(const zeti::FileRequest& request, zeti::FileChoice& choice) {
  file_requests.push_back(request);
  if (file_answers_.empty()) return false;
  const std::string path = file_answers_.front();
  file_answers_.pop_front();
  if (path.empty()) {
    choice.directory = request.directory;
    choice.name = request.name;
    choice.filter = request.filter;
    return true;
  }
  // "/tmp/in/a.zip" gives directory "/tmp/in" and name "a.zip"; a bare "a.zip" keeps the directory
  // of the request.
  const auto slash = path.rfind('/');
  choice.directory = slash == std::string::npos ? request.directory : path.substr(0, slash);
  choice.name = slash == std::string::npos ? path : path.substr(slash + 1);
  choice.filter = request.filter;
  return true;
}

bool load_program_resources(zeti::ResourceFile& file) {
  // ZETI_BINARY_DIR has to be a string literal, as it is joined to the file name at compile time.
  return zeti::res_load_file(file, ZETI_BINARY_DIR "/ZETI.RES");
}

}  // namespace zeti_test
