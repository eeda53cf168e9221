/*
 * Runs one provider's dialogs and programs out of the resource image held in ZripState. Parsed
 * commands arrive through the op_ callbacks; zrip_open loads the image if needed, then tries the
 * item as a dialog and otherwise as a program string. Dialog events come back through dialog_proc,
 * and both sides queue answers in z.replies, which zrip_take_reply hands out in order. zrip_init
 * has to run before the parser delivers anything. The names in z.provider and z.set locate the
 * file on disk, so an image must be closed before they change.
 */
#include "download/zrip_provider.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "download/byte_cursor.h"
#include "download/string_table.h"
#include "download/zrip_strings.h"

namespace zeti {

namespace {

using Control = ZripControl;

constexpr size_t kMaxResourceFile = 16u << 20;
constexpr uint8_t kCr = 0x0D;
// Button types, compared with the low four bits of a button's style.
constexpr uint32_t kBsAutoCheck = 3, kBsOwnerDraw = 11;

// The control's row of the control table; false when the dialog has no such item.
bool control_of(const Dialog& dlg, int item, Control& c) {
  // On false c keeps the caller's value, which is why callers preset it to Other.
  if (!dlg.has_item(item)) return false;
  c = zrip_control_of(dlg.item_class(item), dlg.item_style(item));
  return true;
}

// Number 0 names no string, so a control with id 0 has neither a shape nor a reply.
bool string_of(const ZripState& z, uint16_t n, std::string& out) {
  return z.loaded && n != 0 && res_string(z.image, n, out);
}

// The provider's directory, "" when it cannot be used.
std::string provider_directory(const ZripState& z) {
  return zrip_provider_directory(z.root, z.provider, false);
}

// root\P\S.RES read without following a link; false when missing, too large or refused.
bool read_resources(ZripState& z) {
  const std::string dir = provider_directory(z);
  // The set becomes a file name, so it must pass the same check as a provider name; that keeps '/'
  // and '.' out of the path.
  if (dir.empty() || !zrip_valid_name(z.set)) return false;
  // O_NOFOLLOW covers only the last component of a path. Opening the directory first and the file
  // relative to it refuses a link at both places.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd < 0) return false;
  const std::string name = z.set + ".RES";
  const int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  ::close(dfd);
  if (fd < 0) return false;
  struct stat st;
  std::vector<uint8_t> bytes;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxResourceFile;
  if (ok) {
    bytes.resize(size_t(st.st_size));
    size_t got = 0;
    // A read may deliver less than asked for. A file that shrank after fstat ends the loop early
    // and fails the size comparison below.
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += size_t(n);
    }
    ok = got == bytes.size();
  }
  ::close(fd);
  return ok && res_load(z.image, bytes);
}

// The image written over root\P\S.RES through a sibling renamed over it.
void write_back(ZripState& z) {
  // The path is built from z.provider and z.set, so this has to run before either is changed or
  // cleared.
  const std::string dir = provider_directory(z);
  if (dir.empty()) return;
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd < 0) return;
  // The sibling, for example STANDARD.RES.new, lies in the same directory, so the rename can
  // replace the old file in one step and a reader finds either the old or the new content.
  const std::string name = z.set + ".RES", temp = name + ".new";
  const int fd =
      ::openat(dfd, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  size_t done = 0;
  while (ok && done < z.image.size) {
    const ssize_t n = ::write(fd, z.image.image.data() + done, z.image.size - done);
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  if (fd >= 0) ok = ::fsync(fd) == 0 && ::close(fd) == 0 && ok;
  if (ok) ok = ::renameat(dfd, temp.c_str(), dfd, name.c_str()) == 0;
  // After a failure only the sibling is removed; the previous resource file keeps its content.
  if (!ok) ::unlinkat(dfd, temp.c_str(), 0);
  ::close(dfd);
}

// Only forgets the slots. Programs still running have to be ended before, which close_image does.
void free_slots(ZripState& z) {
  for (ZripProgramSlot& s : z.program_slots) s = {};
  for (ZripProgramSlot& s : z.program_slots) s.item = -1;
}

// The dialog goes first because its procedure reads strings from the image and patches it. The
// write back needs the image bytes and therefore comes before res_close.
void close_image(ZripState& z) {
  zrip_close_dialog(z);
  for (ZripProgramSlot& s : z.program_slots) {
    if (s.item > 0 && z.programs) z.programs->end(s.id);
    s = {0, 0};
  }
  if (z.modified) write_back(z);
  res_close(z.image);
  z.loaded = false;
  z.modified = false;
}

// Items 0 and -1 mark free slots, so the test for item > 0 keeps them from matching. An item that
// is not running is ignored.
void end_program(ZripState& z, int item) {
  for (ZripProgramSlot& s : z.program_slots)
    if (s.item == item && item > 0) {
      if (z.programs) z.programs->end(s.id);
      s = {0, 0};
    }
}

void reply(ZripState& z, std::string text, bool close) {
  ZripReply r;
  r.text = std::move(text);
  r.close = close;
  z.replies.push_back(std::move(r));
}

std::string edit_lines_text(std::string_view all, int line) {
  size_t start = 0;
  for (int i = 0; i < line; ++i) {
    const size_t nl = all.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  if (start > all.size()) return {};
  size_t end = all.find('\n', start);
  if (end == std::string_view::npos) end = all.size();
  if (end > start && all[end - 1] == '\r') --end;
  return std::string(all.substr(start, end - start));
}

// Whether line `line` exists in the edit text.
bool has_line(std::string_view all, int line) {
  size_t start = 0;
  for (int i = 0; i < line; ++i) {
    const size_t nl = all.find('\n', start);
    if (nl == std::string_view::npos) return false;
    start = nl + 1;
  }
  return line == 0 || start <= all.size();
}

// OK: string 1, then every edit control's lines, each cut to its width, CR after a
// shorter one; an edit without a string has one line of any width.
void send_ok(ZripState& z, Dialog& dlg, const DialogTemplate& tpl) {
  ZripReply r;
  string_of(z, 1, r.text);
  for (const DialogItem& item : tpl.items) {
    if (item.class_code != kClassEdit) continue;
    std::string spec;
    const bool shaped = string_of(z, item.id, spec);
    const ZripEditShape shape = shaped ? zrip_edit_shape(spec) : ZripEditShape{1, SIZE_MAX};
    const std::string all = dlg.item_text(item.id);
    // The loop runs over the shape, not over the text, so the receiver gets the same number of
    // entries whatever was typed. With 3 lines of width 5, "HELLOWORLD\r\nAB" gives "HELLO",
    // "AB\r" and "\r". Only a width of 0 yields no entries.
    for (int line = 0; line < shape.lines; ++line) {
      std::string text = has_line(all, line) ? edit_lines_text(all, line) : std::string();
      if (text.size() > shape.width) text.resize(shape.width);
      if (text.size() < shape.width) text += char(kCr);
      if (!text.empty()) r.list.push_back(std::move(text));
    }
  }
  r.close = true;
  z.replies.push_back(std::move(r));
}

void start_program(ZripState& z, uint16_t n, std::string_view appended);

// The procedure of the provider's dialogs.
bool dialog_proc(ZripState& z, const DialogTemplate& tpl, Dialog& dlg, const DialogEvent& e) {
  switch (e.kind) {
    case DialogEvent::Init:
      // An edit control whose string is a program gets no limit, since that string describes no
      // shape.
      for (const DialogItem& item : tpl.items) {
        std::string s;
        if (item.class_code == kClassEdit && string_of(z, item.id, s) && !zrip_is_program(s))
          dlg.edit_limit(item.id, zrip_edit_limit(zrip_edit_shape(s)));
        ResourceEntry bitmap;
        if (item.class_code == kClassButton && (item.style & 0x0F) == kBsOwnerDraw &&
            find_resource(z.image, kResBitmap, item.id, bitmap) && item.id != 0)
          dlg.set_item_bitmap(item.id, z.image, item.id);
      }
      return true;
    case DialogEvent::Command: {
      if (e.notification != kNotifyClicked) return false;
      std::string s;
      // OK and Cancel are taken before the general lookup, because their strings 1 and 2 go out
      // with the close flag set, while another item's string leaves the provider open. Cancel
      // queues its reply even without string 2, so that the close request still gets through.
      if (e.item == kIdOk) {
        send_ok(z, dlg, tpl);
      } else if (e.item == kIdCancel) {
        string_of(z, 2, s);
        reply(z, s, true);
      } else if (string_of(z, static_cast<uint16_t>(e.item), s)) {
        // The string with the item's number decides what a click does: a program string starts the
        // program, another string is sent as the reply.
        if (zrip_is_program(s))
          start_program(z, static_cast<uint16_t>(e.item), {});
        else
          reply(z, s, false);
      }
      return true;
    }
    case DialogEvent::Move: {
      ResourceEntry entry;
      // The new position is patched into the template inside the image, so reopening the dialog
      // from this image shows it where the user left it. The file is written by close_image when
      // it finds the modified flag set.
      if (!z.loaded || !find_resource(z.image, kResDialog, uint16_t(z.dialog_number), entry))
        return true;
      std::span<uint8_t> data = res_data_mutable(z.image, entry);
      if (data.size() < kDialogYOffset + 2) return true;
      const auto x = static_cast<uint16_t>(e.x), y = static_cast<uint16_t>(e.y);
      // Both values are stored low byte first: x = 300 (0x012C) becomes 2C 01, and a negative x =
      // -5 becomes FB FF.
      data[kDialogXOffset] = uint8_t(x), data[kDialogXOffset + 1] = uint8_t(x >> 8);
      data[kDialogYOffset] = uint8_t(y), data[kDialogYOffset + 1] = uint8_t(y >> 8);
      z.modified = true;
      return true;
    }
    case DialogEvent::Close:
      // Closed by the user: the provider closes without a reply, once the procedure
      // has returned.
      dlg.end(kIdCancel);
      reply(z, {}, true);
      return true;
    case DialogEvent::Destroy:
      // A replaced dialog may be destroyed after its successor was stored in z.dialog, so the
      // pointer is cleared only if it still names this one.
      if (z.dialog == &dlg) z.dialog = nullptr;
      return true;
    default: return false;
  }
}

bool show_dialog(ZripState& z, uint16_t n) {
  ResourceEntry entry;
  if (!z.host || !find_resource(z.image, kResDialog, n, entry)) return false;
  DialogTemplate tpl;
  if (!dialog_template_parse(res_data(z.image, entry), tpl)) return false;
  // Closed only after the new template has parsed, so a missing or unreadable dialog leaves the
  // shown one standing. It must also precede the assignments below, because it resets both dialog
  // numbers to -1.
  zrip_close_dialog(z);
  // Style bits from the file cannot hide or disable the dialog or make it a child window.
  tpl.style = (tpl.style | kStyleVisible | kDialogAbsAlign) & ~(kStyleDisabled | kStyleChild);
  // Set before the window is created, because a Move event looks up its template by dialog_number.
  z.dialog_number = entry.number;
  z.dialog_requested = n;
  z.dialog_offset = entry.data_offset;
  ZripState* zp = &z;
  // The procedure outlives this call, so it holds its own copy of the template. It keeps only a
  // pointer to the state, which must outlive the dialog. The old in_dialog value is restored
  // rather than cleared, because events can nest and the outer call is still inside.
  auto proc = [zp, tpl](Dialog& dlg, const DialogEvent& e) {
    const bool inside = zp->in_dialog;
    zp->in_dialog = true;
    const bool handled = dialog_proc(*zp, tpl, dlg, e);
    zp->in_dialog = inside;
    return handled;
  };
  z.dialog = z.host->create_modeless(tpl, -1, proc);
  // A failed creation still returns true: item n is a dialog, so zrip_open must not go on to try
  // it as a program.
  if (!z.dialog) z.dialog_number = -1;
  return true;
}

std::string confirm_text(const ZripState& z, const ZripProgram& p) {
  // The literal is split after \xf6 because the following 'c' would otherwise be read as another
  // hex digit of the escape.
  std::string text = "Der Anbieter " + z.provider +
                     " m\xf6"
                     "chte ein Programm starten:\n\n" +
                     p.path + "\n\nArgumente: " + (p.arguments.empty() ? "(keine)" : p.arguments) +
                     "\n\nAufruf:";
  for (const std::string& a : p.argv) text += " " + a;
  return text + "\n\nSoll das Programm gestartet werden?";
}

// Starts string n as a program after the user agreed, with `appended` added to its arguments.
// Failures end quietly, except for a missing runner and a failed start, which show a message.
void start_program(ZripState& z, uint16_t n, std::string_view appended) {
  std::string s;
  if (!z.loaded || !res_string(z.image, n, s) || !zrip_is_program(s)) return;
  // An earlier run of the same item ends before the path is resolved and the question is asked, so
  // it stays ended even if the user answers No.
  end_program(z, n);
  const std::string dir = provider_directory(z);
  ZripProgram p;
  if (dir.empty() || !zrip_program_resolve(dir, s, appended, z.runner, p)) return;
  // With every slot taken the request is dropped without a message.
  ZripProgramSlot* slot = nullptr;
  for (ZripProgramSlot& c : z.program_slots)
    if (c.item == 0 || c.item == -1) {
      slot = &c;
      break;
    }
  if (!slot || !z.host) return;
  constexpr const char* kCaption = "ZRIP Programm";
  if (z.runner.empty()) {
    z.host->message_box("Der Anbieter " + z.provider +
                            " m\xf6"
                            "chte das Windows-Programm\n\n" +
                            p.path +
                            "\n\nstarten. Windows-Programme werden nur mit einem Startprogramm "
                            "ausgef\xfchrt: tragen Sie es in ZETI.INI im Abschnitt [ZRIP] unter "
                            "RUNNER ein (zum Beispiel RUNNER=\"wine\").",
                        kCaption, {MessageBoxButtons::Ok, MessageBoxIcon::Warning, 0});
    return;
  }
  // A copy, because z.provider itself can change while the message box is open.
  const std::string provider = z.provider;
  if (z.host->message_box(confirm_text(z, p), kCaption,
                          {MessageBoxButtons::YesNo, MessageBoxIcon::Question, 1}) != kIdYes)
    return;
  // While the question was open the page stream may have closed the provider.
  if (!z.programs || !z.loaded || z.provider != provider) return;
  std::string error;
  const int id = z.programs->start(p.argv, dir, error);
  if (id < 0) {
    z.host->message_box(error, kCaption, {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
    return;
  }
  *slot = {n, id};
}

bool slot_holds(const ZripState& z, int n) {
  for (const ZripProgramSlot& s : z.program_slots)
    if (s.item == n && n > 0) return true;
  return false;
}

// '+' without an argument. Needs an open dialog, which has_control establishes for zrip_execute. A
// push button gets the same click notification that dialog_proc acts on; check boxes are set, and
// edits and lists are emptied.
void press(ZripState& z, uint16_t item) {
  Dialog& d = *z.dialog;
  Control c = Control::Other;
  if (!control_of(d, item, c)) return;
  switch (c) {
    case Control::Push: d.send_command(item, kNotifyClicked); break;
    case Control::Check: d.set_check_state(item, 1); break;
    case Control::Edit: d.set_item_text_raw(item, ""); break;
    case Control::List:
    case Control::Combo: d.list_clear(item); break;
    default: break;
  }
}

// '-' without an argument. A push button is disabled rather than clicked, and a combo box loses
// only its text, whereas press clears its list.
void release(ZripState& z, uint16_t item) {
  Dialog& d = *z.dialog;
  Control c = Control::Other;
  if (!control_of(d, item, c)) return;
  switch (c) {
    case Control::Push: d.enable(item, false); break;
    case Control::Check: d.set_check_state(item, 0); break;
    case Control::Edit:
    case Control::Combo: d.set_item_text_raw(item, ""); break;
    case Control::List: d.list_clear(item); break;
    default: break;
  }
}

// '+' with a text. Buttons take it as their caption and lists as a new entry; an edit gets it in
// place of the selection, with CR LF so that it forms a complete line.
void add(ZripState& z, uint16_t item, const std::string& text) {
  Dialog& d = *z.dialog;
  Control c = Control::Other;
  if (!control_of(d, item, c)) return;
  switch (c) {
    case Control::Push:
    case Control::Check:
    case Control::OtherButton: d.set_item_text_raw(item, text); break;
    case Control::Edit: d.edit_replace_selection(item, text + "\r\n"); break;
    case Control::List:
    case Control::Combo: d.list_add(item, text); break;
    default: break;
  }
}

// Decides in zrip_execute whether an item number means a control of the shown dialog or a resource
// of the image.
bool has_control(const ZripState& z, uint16_t item) {
  return z.dialog && z.dialog->has_item(item);
}

// The callbacks of the parser.
void op_open(void* c, std::string_view p, std::string_view s, uint16_t n) {
  zrip_open(*static_cast<ZripState*>(c), p, s, n);
}
void op_execute(void* c, const ZripCommand& cmd, std::string_view p, std::string_view s) {
  zrip_execute(*static_cast<ZripState*>(c), cmd, p, s);
}
void op_close(void* c) {
  ZripState& z = *static_cast<ZripState*>(c);
  zrip_close_provider(z);
  // Closing the provider by itself leaves the download target alone, so it is cleared here.
  z.target.active = false;
}
void op_target(void* c, std::string_view p) {
  zrip_set_target(*static_cast<ZripState*>(c), p);
}

}  // namespace

// The parser keeps the address of z as its context, so the state must not be moved or copied to
// another place afterwards.
void zrip_init(ZripState& z) {
  z.parser.ops = {op_open, op_execute, op_close, op_target};
  z.parser.context = &z;
  free_slots(z);
}

void zrip_close_dialog(ZripState& z) {
  if (z.dialog) {
    Dialog* d = z.dialog;
    // Cleared before the window goes, so that events raised by closing it find no current dialog.
    z.dialog = nullptr;
    if (z.in_dialog)
      d->end(kIdCancel);  // the host destroys it; never from inside its own procedure
    else if (z.host)
      z.host->destroy(d);
  }
  z.dialog_number = z.dialog_requested = -1;
}

// The second close covers a dialog without a loaded image; otherwise close_image has done it
// already. The names are cleared last because write_back needs them. Queued replies and the target
// stay.
void zrip_close_provider(ZripState& z) {
  if (z.loaded) close_image(z);
  zrip_close_dialog(z);
  z.provider.clear();
  z.set.clear();
}

// An empty set means the current one, or STANDARD for a new provider: opening ("ABC", "", 0) from
// nothing loads ABC/STANDARD.RES and shows its first dialog. An unusable provider name leaves the
// old provider closed and nothing open.
void zrip_open(ZripState& z, std::string_view provider, std::string_view set, uint16_t n) {
  bool reload = false;
  if (provider != z.provider) {
    zrip_close_provider(z);
    if (provider.empty() || !zrip_valid_name(provider)) return;
    z.provider = std::string(provider);
    z.set = kZripStandardSet;
    free_slots(z);
    z.dialog_number = -1;
    reload = true;
  }
  if (!set.empty() && set != z.set) {
    if (z.loaded) close_image(z);
    zrip_close_dialog(z);
    z.set = std::string(set);
    free_slots(z);
    z.dialog_number = -1;
    reload = true;
  }
  // A running program or shown dialog is not started again. Both numbers count: if item 0 opened
  // dialog 100, a request for 0 or for 100 changes nothing.
  if (!reload &&
      (slot_holds(z, n) || (z.dialog && (n == z.dialog_number || n == z.dialog_requested))))
    return;
  if (reload) {
    res_close(z.image);
    z.loaded = read_resources(z);
  }
  z.modified = false;
  if (!z.loaded) {
    // With the set emptied, a later open that names a set differs from z.set and so tries the file
    // again.
    z.set.clear();
    return;
  }
  // When a dialog and a program string share a number, the dialog wins.
  if (!show_dialog(z, n)) start_program(z, n, {});
}

// An item means a control of the shown dialog first and a resource second: '+' 5 presses control 5
// if there is one and otherwise opens dialog or program 5. '+' with a number argument and '-' with
// any argument do nothing.
void zrip_execute(ZripState& z, const ZripCommand& c, std::string_view parsed_provider,
                  std::string_view parsed_set) {
  switch (c.command) {
    case '+':
      if (c.kind == ZripArgument::None) {
        // zrip_open gets views of z.provider and z.set here. They equal the current names, so it
        // neither closes nor reassigns the strings they point into.
        if (has_control(z, c.item))
          press(z, c.item);
        else
          zrip_open(z, z.provider, z.set, c.item);
      } else if (c.kind == ZripArgument::Text) {
        if (has_control(z, c.item))
          add(z, c.item, c.text);
        else
          start_program(z, c.item, c.text);
      }
      break;
    case '-':
      if (c.kind != ZripArgument::None) break;
      // The order is control, dialog, program. The dialog is matched by its resource number, so
      // one opened as item 0 closes under its real number and not under 0.
      if (has_control(z, c.item))
        release(z, c.item);
      else if (z.dialog && c.item == z.dialog_number)
        zrip_close_dialog(z);
      else
        end_program(z, c.item);
      break;
    case '?': {
      std::string answer;
      if (zrip_query(z, c.item, answer)) reply(z, answer, false);
      break;
    }
    case '.': zrip_open(z, parsed_provider, parsed_set, c.item); break;
    default: break;
  }
}

bool zrip_query(ZripState& z, uint16_t item, std::string& answer) {
  if (!z.dialog) return false;
  Dialog& d = *z.dialog;
  char number[16];
  Control c = Control::Other;
  if (!control_of(d, item, c)) return false;
  switch (c) {
    case Control::Push:
    case Control::OtherButton: answer = d.item_text(item); return true;
    case Control::Check:
      // Only automatic check boxes answer with their state, 1 or 0; the other kinds in this class
      // answer with their caption.
      if ((d.item_style(item) & 0x0F) == kBsAutoCheck) {
        std::snprintf(number, sizeof number, "%u", d.check_state(item) ? 1u : 0u);
        answer = number;
      } else {
        answer = d.item_text(item);
      }
      return true;
    case Control::List: {
      const int sel = d.list_selection(item);
      // The selection is sent plus 10: the first entry answers "10", the third "12", and no
      // selection "0".
      std::snprintf(number, sizeof number, "%u", sel >= 0 ? unsigned(sel) + 10 : 0u);
      answer = number;
      return true;
    }
    case Control::Combo: {
      answer = d.item_text(item);
      std::string spec;
      if (string_of(z, item, spec)) {
        // The string's width works as in send_ok: at width 5, "AB" becomes "AB\r", "HELLO" stays
        // and "HELLOX" is cut to "HELLO".
        const size_t width = zrip_edit_shape(spec).width;
        if (answer.size() > width) answer.resize(width);
        if (answer.size() < width) answer += char(kCr);
      } else {
        answer += char(kCr);
      }
      return true;
    }
    default: return false;
  }
}

void zrip_set_target(ZripState& z, std::string_view provider) {
  // Another provider's image is closed first, so that nothing of it is written into
  // the new provider's directory.
  if (provider != z.provider) zrip_close_provider(z);
  if (!zrip_valid_name(provider)) return;
  z.provider = std::string(provider);
  // The one place that creates a missing provider directory; opening resources never does.
  const std::string dir = zrip_provider_directory(z.root, provider, true);
  z.target.active = !dir.empty();
  z.target.directory = dir;
}

bool zrip_take_reply(ZripState& z, ZripReply& r) {
  if (z.replies.empty()) return false;
  // The close flag travels with the reply and is not acted on here.
  r = std::move(z.replies.front());
  z.replies.pop_front();
  return true;
}

// A 100 x 50 item with a 40 x 20 bitmap gives {30, 15, 40, 20}. A 30 x 50 item is narrower than
// that bitmap, so the result is the whole item, {0, 0, 30, 50}.
ItemRect zrip_bitmap_place(int w, int h, int bw, int bh) {
  if (w < bw || h < bh) return {0, 0, w, h};
  return {(w - bw) / 2, (h - bh) / 2, bw, bh};
}

}  // namespace zeti
