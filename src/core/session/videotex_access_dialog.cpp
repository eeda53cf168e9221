// Template 136 "Datex-J Zugangsdaten": dial-in number, automatic login and the
// identifiers the login script sends. On "Ok!" the entries are checked in a fixed
// order; the first failing check asks or warns, puts the focus into its field and
// keeps the dialog open.
#include <string>

#include "config/scramble.h"
#include "session/access_dialogs.h"
#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

// The fields that only matter with automatic login.
constexpr int kLoginItems[] = {kItemFreizuegig, kItemSoftwareId, kItemTelephone, kItemSuffix,
                               kItemPassword,   kItemProtection, kItemSys708};

constexpr size_t kSoftwareIdDigits = 12;

// Switches the login fields together. The loop also covers the telephone field, so the call after
// it must stay last: it overrides the loop when the kItemFreizuegig box is clear.
void enable_login_items(Dialog& dlg, bool on) {
  for (int item : kLoginItems) dlg.enable(item, on);
  // The subscriber number is only sent from a line that may be used from elsewhere.
  dlg.enable(kItemTelephone, on && get_check(dlg, kItemFreizuegig));
}

// Fills the dialog from the account. The unscrambled password carries a marker in front that holds
// the state of the protection box; only the text behind it is the password proper. The plain
// copies of both secrets stay in id and pw until the edit fields have them.
void init(AccessDialogs& a, Dialog& dlg) {
  AccountSettings& s = a.account;
  std::string id = unscramble_text(s.softwareid);
  std::string pw = unscramble_text(s.password);
  std::string_view marker = std::string_view(pw).substr(0, kProtectionMarkerSize);
  if (marker == kProtectionOn) {
    set_check(dlg, kItemProtection, 1);
  } else if (marker == kProtectionOff) {
    set_check(dlg, kItemProtection, 0);
  } else if (pw.empty()) {
    set_check(dlg, kItemProtection, 0);
    pw = kProtectionOff;
  } else {
    // A password that is not empty but has neither marker counts as manipulated: ID and password
    // are both emptied in the settings before the user is told, so neither survives there.
    set_text_setting(s.softwareid, "");
    set_text_setting(s.password, "");
    wipe_secret(id);
    wipe_secret(pw);
    a.host.message_box(kMsgManipulated, kCaptionWarning,
                       {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
  }
  set_check(dlg, kItemAutoLogin, s.autologin ? 1 : 0);
  set_check(dlg, kItemFreizuegig, s.freizuegig ? 1 : 0);
  set_check(dlg, kItemSys708, s.sys708 ? 1 : 0);
  dlg.edit_limit(kItemDxjNumber, int(sizeof s.dxjnumber - 1));
  dlg.edit_limit(kItemSoftwareId, int(kSoftwareIdPlainMax));
  dlg.edit_limit(kItemTelephone, int(sizeof s.telephone - 1));
  dlg.edit_limit(kItemSuffix, int(sizeof s.suffix - 1));
  dlg.edit_limit(kItemPassword, int(kPasswordPlainMax));
  dlg.set_item_text_raw(kItemDxjNumber, s.dxjnumber);
  dlg.set_item_text_raw(kItemSoftwareId, id);
  dlg.set_item_text_raw(kItemTelephone, s.telephone);
  dlg.set_item_text_raw(kItemSuffix, s.suffix);
  // The size test keeps substr from starting past the end, which would throw, when the text is
  // shorter than the marker.
  dlg.set_item_text_raw(kItemPassword, pw.size() > kProtectionMarkerSize
                                           ? std::string_view(pw).substr(kProtectionMarkerSize)
                                           : std::string_view());
  wipe_secret(id);
  wipe_secret(pw);
  if (!s.autologin) enable_login_items(dlg, false);
  if (!s.freizuegig) dlg.enable(kItemTelephone, false);
  set_style_bits(dlg, kItemSoftwareId, kEditPassword);
  set_style_bits(dlg, kItemPassword, kEditPassword);
}

int ask(AccessDialogs& a, const char* text, const char* caption, MessageBoxButtons buttons,
        MessageBoxIcon icon) {
  return a.host.message_box(text, caption, {buttons, icon, 0});
}

// The checks of "Ok!"; false keeps the dialog open with the focus on the field.
bool entries_accepted(AccessDialogs& a, Dialog& dlg, const std::string& id, const std::string& pw) {
  AccountSettings& s = a.account;
  // Without automatic login nothing is checked, so empty fields can be stored.
  if (!s.autologin) return true;
  if (!s.suffix[0]) {
    if (ask(a, kMsgNoSuffix, kCaptionMissing, MessageBoxButtons::OkCancel,
            MessageBoxIcon::Question) != kIdOk) {
      dlg.focus(kItemSuffix);
      return false;
    }
    // Ok accepts the default suffix, which goes into both the settings and the field, since a
    // later check may still keep the dialog open.
    set_text_setting(s.suffix, "0001");
    dlg.set_item_text_raw(kItemSuffix, s.suffix);
  }
  if (id.empty()) {
    ask(a, kMsgNoSoftwareId, kCaptionMissing, MessageBoxButtons::Ok, MessageBoxIcon::Error);
    dlg.focus(kItemSoftwareId);
    return false;
  }
  // Another length only raises a question: 11 characters pass once the user confirms with Ok. The
  // size counts characters of every kind, not just digits.
  if (id.size() != kSoftwareIdDigits &&
      ask(a, kMsgSoftwareIdLength, kCaptionConfirm, MessageBoxButtons::OkCancel,
          MessageBoxIcon::Question) != kIdOk) {
    dlg.focus(kItemSoftwareId);
    return false;
  }
  if (pw.empty()) {
    ask(a, kMsgNoPassword, kCaptionMissing, MessageBoxButtons::Ok, MessageBoxIcon::Error);
    dlg.focus(kItemPassword);
    return false;
  }
  if (s.freizuegig && !s.telephone[0]) {
    ask(a, kMsgNoTelephone, kCaptionMissing, MessageBoxButtons::Ok, MessageBoxIcon::Error);
    dlg.focus(kItemTelephone);
    return false;
  }
  return true;
}

// The plain settings are copied first because entries_accepted reads autologin, suffix, freizuegig
// and telephone from the account, not from the dialog. ID and password are handed over separately
// and stored only after the checks have passed.
void ok(AccessDialogs& a, Dialog& dlg) {
  AccountSettings& s = a.account;
  s.autologin = uint8_t(get_check(dlg, kItemAutoLogin));
  s.freizuegig = uint8_t(get_check(dlg, kItemFreizuegig));
  s.sys708 = uint8_t(get_check(dlg, kItemSys708));
  set_text_setting(s.dxjnumber, dlg.item_text(kItemDxjNumber));
  set_text_setting(s.telephone, dlg.item_text(kItemTelephone));
  set_text_setting(s.suffix, dlg.item_text(kItemSuffix));
  std::string id = dlg.item_text(kItemSoftwareId).substr(0, kSoftwareIdPlainMax);
  std::string pw = dlg.item_text(kItemPassword).substr(0, kPasswordPlainMax);
  if (entries_accepted(a, dlg, id, pw)) {
    set_text_setting(s.softwareid, scramble_text(id));
    account_store_password(s, get_check(dlg, kItemProtection) != 0, pw);
    dlg.end(1);
  }
  // Reached on both outcomes, so the plain copies are wiped after a refused Ok too.
  wipe_secret(id);
  wipe_secret(pw);
}

bool command(AccessDialogs& a, Dialog& dlg, int item) {
  switch (item) {
    case kItemAutoLogin: enable_login_items(dlg, get_check(dlg, kItemAutoLogin)); return true;
    // This box is disabled while automatic login is off, so a click here needs no test of that.
    case kItemFreizuegig:
      dlg.enable(kItemTelephone, get_check(dlg, kItemFreizuegig) != 0);
      return true;
    // The box has already changed when the click arrives; the && asks for the password only when
    // it was cleared, and a failed check sets it again.
    case kItemProtection:
      // Switching the protection off needs the stored password.
      if (!get_check(dlg, kItemProtection) && !password_check(a))
        set_check(dlg, kItemProtection, 1);
      return true;
    case kIdOk: ok(a, dlg); return true;
    case kIdCancel: dlg.end(kIdCancel); return true;
    default: return false;
  }
}

}  // namespace

int videotex_access_run(AccessDialogs& a) {
  return access_dialog_run(a, 136, [&a](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      init(a, dlg);
      return true;
    }
    if (e.kind == DialogEvent::Command && e.notification == kNotifyClicked)
      return command(a, dlg, e.item);
    return false;
  });
}

}  // namespace zeti
