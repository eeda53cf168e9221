// Template 103 "!! Sicherheitsabfrage !!": three attempts at the stored password
// before the dial protection may be switched off.
#include <string>

#include "session/access_dialogs.h"
#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

constexpr size_t kEntryMax = 19;
constexpr unsigned kAttempts = 3;

}  // namespace

// Returns 1 when the password was given, else 0. Without a stored password there is nothing to
// ask, and the check passes with no dialog.
int password_check(AccessDialogs& a) {
  if (!a.account.password[0]) return 1;
  unsigned attempt = 1;
  int r = access_dialog_run(a, 103, [&a, &attempt](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      attempt = 1;
      dlg.edit_limit(kItemCheckEntry, int(kEntryMax));
      set_style_bits(dlg, kItemCheckEntry, kEditPassword);
      set_item_text(dlg, kItemCheckAttempt, "%u", attempt);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    if (e.item == kIdCancel) {
      dlg.end(0);
      return true;
    }
    if (e.item != kIdOk) return false;
    std::string typed = dlg.item_text(kItemCheckEntry).substr(0, kEntryMax);
    std::string plain = account_plain_password(a.account);
    bool equal = typed == plain;
    // Both plain texts are wiped right after the comparison, before any branch can leave the
    // handler.
    wipe_secret(typed);
    wipe_secret(plain);
    if (equal) {
      // The counter names the attempt now being made: wrong entries at 1 and 2 clear the field and
      // raise it, a wrong one at 3 ends the dialog with 0.
      dlg.end(1);
    } else if (attempt < kAttempts) {
      dlg.set_item_text_raw(kItemCheckEntry, "");
      ++attempt;
      set_item_text(dlg, kItemCheckAttempt, "%u", attempt);
      dlg.focus(kItemCheckEntry);
    } else {
      dlg.end(0);
    }
    return true;
  });
  // Anything other than 1 counts as refused.
  return r == 1 ? 1 : 0;
}

}  // namespace zeti
