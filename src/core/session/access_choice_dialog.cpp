// Template 102 "Zugang auswählen": the videotex service or another host, and the
// button that edits the access data of the kind selected at that moment.
#include "session/access_dialogs.h"
#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

constexpr int kChoiceItems[] = {kItemChoiceService, kItemChoiceMailbox};

}  // namespace

int access_dialog_run(AccessDialogs& a, int number, DialogProc proc) {
  return dialog_run(a.host, a.resources, number, std::move(proc));
}

int access_choice_run(AccessDialogs& a, uint8_t& datexj) {
  return access_dialog_run(a, 102, [&a, &datexj](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      set_radio_group(dlg, datexj ? 0 : 1, kChoiceItems);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    switch (e.item) {
      case kItemChoiceEdit:
        if (get_check(dlg, kItemChoiceService))
          videotex_access_run(a);
        else
          mailbox_access_run(a);
        return true;
      case kIdOk:
        datexj = get_check(dlg, kItemChoiceService) ? 1 : 0;
        dlg.end(kIdOk);
        return true;
      case kIdCancel: dlg.end(kIdCancel); return true;
      default: return false;
    }
  });
}

}  // namespace zeti
