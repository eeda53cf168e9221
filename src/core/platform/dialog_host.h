// The dialog seam: how the core's dialog procedures run a template and work its items.
//
// A dialog procedure sees one open `Dialog` and receives `DialogEvent`s; items are
// known by their numbers from the template, texts are cp1252 bytes, positions and
// sizes are dialog units (the host converts to pixels). The front end implements the
// interfaces with real widgets; tests use the in-memory host of tests/support.
// Calls naming an item the dialog does not have do nothing and return 0 / false / "".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_request.h"

namespace zeti {

struct DialogTemplate;  // the parsed template record (download/dialog_template.h)
struct ResourceFile;    // a loaded resource file (download/resource_file.h)

// Notification codes carried by command events (the platform's numbers).
enum : int {
  kNotifyClicked = 0,        // buttons, clickable static texts, menu-like commands
  kNotifyListSelChange = 1,  // list and combo boxes
  kNotifyListDblClick = 2,
  kNotifyEditChange = 0x0300,
  kNotifyKillFocus = 0x0200,
  kNotifySetFocus = 0x0100,
};

// Scroll codes carried by scroll events (the platform's numbers). A scroll bar does not
// move by itself: the procedure sets its position in answer (Dialog::set_scroll).
enum : int {
  kScrollLineUp = 0,  // the up or left arrow
  kScrollLineDown = 1,
  kScrollPageUp = 2,  // a click into the shaft above or left of the thumb
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,  // the thumb released at DialogEvent::x
  kScrollThumbTrack = 5,     // the thumb being dragged, now at DialogEvent::x
  kScrollTop = 6,
  kScrollBottom = 7,
};

// Size codes carried by size events in DialogEvent::notification (the platform's
// numbers): how the window was sized.
enum : int {
  kSizeRestored = 0,  // an ordinary size change, or back from minimised or maximised
  kSizeMinimized = 1,
  kSizeMaximized = 2,
};

// Item state bits of an owner-draw request.
enum : unsigned {
  kDrawPressed = 0x01,
  kDrawDisabled = 0x04,
  kDrawFocused = 0x10,
};

// Style bit of a list box whose procedure sees the characters typed into it (Char).
constexpr uint32_t kListWantsKeys = 0x0400;

// Char: the character typed, a cp1252 byte (kCharBackspace for Backspace), or above
// 255 for one the set lacks.
constexpr unsigned kCharBackspace = 0x08;

struct DialogEvent {
  // Char: a character typed while a list box with kListWantsKeys has the focus. The
  // procedure returns true when it took the key; otherwise the list handles it.
  enum Kind { Init, Command, OwnerDraw, Move, Size, Close, Destroy, Scroll, Char } kind = Init;
  int item = 0;            // Command, OwnerDraw, Scroll (the scroll bar), Char (the list)
  int notification = 0;    // Command; Scroll: the kScroll... code; Size: kSize...
  unsigned state = 0;      // OwnerDraw: kDraw... bits
  int x = 0, y = 0;        // Move: the dialog's new position (dialog units); OwnerDraw: the
                           // item's; Scroll: x = the thumb position
  int cx = 0, cy = 0;      // Size: the new size; OwnerDraw: the item's size
  unsigned character = 0;  // Char
};

struct ItemRect {
  int x = 0, y = 0, cx = 0, cy = 0;
};

// The checked bit: buttons keep their check state in this style bit too.
constexpr uint32_t kCheckedBit = 0x0800;

class Dialog {
 public:
  virtual ~Dialog() = default;

  virtual int template_number() const = 0;  // -1 for a template that came from elsewhere
  virtual bool has_item(int item) const = 0;
  // The item's class (kClass...; 0 for a named class) and its style bits.
  virtual uint8_t item_class(int item) const = 0;
  virtual uint32_t item_style(int item) const = 0;
  // Replaces the style bits and repaints the item.
  virtual void set_item_style(int item, uint32_t style) = 0;

  virtual std::string item_text(int item) const = 0;
  virtual void set_item_text_raw(int item, std::string_view text) = 0;

  // Check boxes and radio buttons: 0, 1 (or 2 for three-state). The host mirrors the
  // state into kCheckedBit of the item's style.
  virtual int check_state(int item) const = 0;
  virtual void set_check_state(int item, int state) = 0;

  virtual bool enabled(int item) const = 0;
  virtual void enable(int item, bool on) = 0;
  virtual bool visible(int item) const = 0;
  virtual void show(int item, bool on) = 0;
  virtual ItemRect item_rect(int item) const = 0;
  virtual void move_item(int item, const ItemRect& rect) = 0;
  virtual void redraw(int item) = 0;
  virtual int focused_item() const = 0;  // 0 when no item has the focus
  virtual void focus(int item) = 0;

  // List boxes and the lists of combo boxes. Indexes from 0; -1 = no selection.
  virtual void list_clear(int item) = 0;
  virtual int list_add(int item, std::string_view text) = 0;  // the new index, -1 on failure
  virtual int list_insert(int item, int index, std::string_view text) = 0;  // -1: at the end
  virtual void list_delete(int item, int index) = 0;
  virtual int list_count(int item) const = 0;
  virtual std::string list_text(int item, int index) const = 0;
  virtual int list_selection(int item) const = 0;
  virtual void list_select(int item, int index) = 0;

  // Edit controls (and the edit field of a combo box).
  virtual void edit_limit(int item, int max_chars) = 0;        // 0 = no limit
  virtual void edit_select(int item, int start, int end) = 0;  // end -1: to the end
  virtual void edit_replace_selection(int item, std::string_view text) = 0;

  // Scroll bars: the range and the thumb position (clamped to the range).
  virtual void set_scroll(int item, int min, int max, int pos) = 0;

  // An owner-drawn button shows bitmap `number` of `file` (read at once): stretched to
  // the item when the item is narrower or lower than the bitmap, else centred unscaled
  // (zrip_bitmap_place). A missing bitmap leaves the item blank.
  virtual void set_item_bitmap(int /*item*/, const ResourceFile& /*file*/, int /*number*/) {}

  virtual std::string caption() const = 0;
  virtual void set_caption(std::string_view text) = 0;
  virtual ItemRect rect() const = 0;  // the dialog's position and size
  // Minimised to its icon (the size event with kSizeMinimized tells the change).
  virtual bool minimized() const = 0;
  // The icon resource (by number) the window shows while minimised.
  virtual void set_icon(int icon) = 0;

  // Delivers a command event to the dialog's procedure as if the item were clicked.
  virtual void send_command(int item, int notification) = 0;
  // Modal: ends the run with `result`. Modeless: destroys the dialog.
  virtual void end(int result) = 0;
};

// The procedure returns true when it handled the event (false gets the host's
// default behaviour: Close then acts like the Cancel button, item 2).
using DialogProc = std::function<bool(Dialog&, const DialogEvent&)>;

enum class MessageBoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MessageBoxIcon { None, Error, Question, Warning, Information };

struct MessageBoxStyle {
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  int default_button = 0;  // 0, 1 or 2: which of the buttons has the focus
};

// Dialog results and message box answers.
enum : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // Runs the template modally; the result given to Dialog::end, -1 when the dialog
  // could not be created.
  virtual int run_modal(const DialogTemplate& dlg, int template_number, DialogProc proc) = 0;
  // Creates the template modelessly; null when it could not be created. The dialog
  // lives until it ends itself or the host destroys it.
  virtual Dialog* create_modeless(const DialogTemplate& dlg, int template_number,
                                  DialogProc proc) = 0;
  // Destroys a modeless dialog (its procedure gets Destroy).
  virtual void destroy(Dialog* dialog) = 0;

  // Shows a message box and returns the button pressed (kIdOk ...).
  virtual int message_box(std::string_view text, std::string_view caption,
                          MessageBoxStyle style) = 0;

  // A modal file dialog to open or save a file; false when the user cancelled it.
  virtual bool choose_file(const FileRequest& request, FileChoice& choice) = 0;

  // Posts a menu command to the main window (done after the current event).
  virtual void post_command(int command) = 0;
};

}  // namespace zeti
