// Template 135 "Mailbox Zugangsdaten": the other host's number, its password and the
// macro to call after connecting.
#include <string>

#include "config/scramble.h"
#include "session/access_dialogs.h"
#include "ui/dialog_helpers.h"

namespace zeti {

// The handler keeps a reference to the account and writes to it when Ok is clicked; Cancel ends
// the dialog with the settings as they were.
int mailbox_access_run(AccessDialogs& a) {
  AccountSettings& s = a.account;
  return access_dialog_run(a, 135, [&s](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      dlg.edit_limit(kItemMailboxNumber, int(sizeof s.mbxnumber - 1));
      dlg.edit_limit(kItemMailboxPassword, int(kMailboxPasswordPlainMax));
      dlg.edit_limit(kItemMailboxMacro, int(kAfterConnectMacroMax));
      set_style_bits(dlg, kItemMailboxPassword, kEditPassword);
      dlg.set_item_text_raw(kItemMailboxNumber, s.mbxnumber);
      // The account holds the password scrambled. The plain copy exists just long enough to fill
      // the field and is wiped at once.
      std::string plain = unscramble_text(s.mbxpassword);
      dlg.set_item_text_raw(kItemMailboxPassword, plain);
      wipe_secret(plain);
      dlg.set_item_text_raw(kItemMailboxMacro, s.after_connect);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    if (e.item == kIdOk) {
      set_text_setting(s.mbxnumber, dlg.item_text(kItemMailboxNumber));
      // The cut repeats the limit given to the field at Init, so scramble_text gets no more than
      // kMailboxPasswordPlainMax characters whatever the field returns.
      std::string plain = dlg.item_text(kItemMailboxPassword).substr(0, kMailboxPasswordPlainMax);
      set_text_setting(s.mbxpassword, scramble_text(plain));
      wipe_secret(plain);
      set_text_setting(s.after_connect, dlg.item_text(kItemMailboxMacro));
      dlg.end(1);
      return true;
    }
    if (e.item == kIdCancel) {
      dlg.end(kIdCancel);
      return true;
    }
    return false;
  });
}

}  // namespace zeti
