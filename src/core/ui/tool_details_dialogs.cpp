/*
 * Runs three dialogs of settings over one shared procedure. Each run function supplies two steps,
 * one that fills the items from the settings and one that applies the items back, and details_proc
 * calls them at Init and at "Ok!". Both steps hold the caller's settings by reference, so these
 * have to stay valid while the dialog is up.
 */
#include "ui/tool_details_dialogs.h"

#include <cstring>

#include "config/byte_sequence.h"
#include "ui/dial_board_layout.h"
#include "ui/dialog_helpers.h"

namespace zeti {

// Buttons 10 and 11 (snapshot, key mapping) have their boxes the other way round.
const std::array<int, kToolbarButtons> kToolbarDetailItems = {12001, 12002, 12003, 12004, 12005,
                                                              12006, 12007, 12008, 12009, 12011,
                                                              12010, 12012, 12013, 12014, 12015};

namespace {

bool is_click(const DialogEvent& e, int item) {
  return e.kind == DialogEvent::Command && e.item == item && e.notification == kNotifyClicked;
}

// The common frame: Init fills, "Ok!" applies and ends with 1, "Abbruch" ends with 0.
template <typename Fill, typename Apply>
DialogProc details_proc(Fill fill, Apply apply) {
  // fill and apply are copied into the procedure, as details_proc has returned by the time events
  // arrive.
  return [fill, apply](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      fill(dlg);
      return true;
    }
    if (is_click(e, kIdOk)) {
      // Applied before the dialog is ended, while its items can still be read.
      apply(dlg);
      dlg.end(1);
      return true;
    }
    if (is_click(e, kIdCancel)) {
      dlg.end(0);
      return true;
    }
    return false;
  };
}

}  // namespace

int toolbar_details_run(DialogHost& host, const ResourceFile& resources, ToolbarSettings& s) {
  auto fill = [&s](Dialog& dlg) {
    for (size_t i = 0; i < kToolbarButtons; ++i) {
      set_check(dlg, kToolbarDetailItems[i], (s.buttons[i].flags & kToolButtonShown) ? 1 : 0);
      set_check(dlg, kToolbarDetailItems[i] + kToolbarGapOffset,
                (s.buttons[i].flags & kToolButtonGap) ? 1 : 0);
    }
  };
  auto apply = [&s](Dialog& dlg) {
    // Relies on kToolButtonShown being 1 and kToolButtonGap being 2: both boxes set give 3. The
    // whole byte is replaced, so no other flag survives.
    for (size_t i = 0; i < kToolbarButtons; ++i)
      s.buttons[i].flags = uint8_t(get_check(dlg, kToolbarDetailItems[i] + kToolbarGapOffset) * 2 +
                                   get_check(dlg, kToolbarDetailItems[i]));
  };
  return dialog_run(host, resources, kToolbarDetailsDialog, details_proc(fill, apply));
}

int status_details_run(DialogHost& host, const ResourceFile& resources, StatusLineSettings& s) {
  auto fill = [&s](Dialog& dlg) {
    for (size_t i = 0; i < kStatusFields; ++i)
      set_check(dlg, kStatusDetailFirst + int(i), s.fields[i].shown ? 1 : 0);
  };
  auto apply = [&s](Dialog& dlg) {
    for (size_t i = 0; i < kStatusFields; ++i)
      s.fields[i].shown = uint8_t(get_check(dlg, kStatusDetailFirst + int(i)));
  };
  return dialog_run(host, resources, kStatusDetailsDialog, details_proc(fill, apply));
}

int dial_details_run(DialogHost& host, const ResourceFile& resources, DialBoardSettings& s) {
  auto fill = [&s](Dialog& dlg) {
    set_check(dlg, kDialDetailNumblock, s.numblock ? 1 : 0);
    // The sequence keys follow the number keys in s.keys: i = 2 is key kDialNumberKeys + 2, with
    // items 11806 and 11807.
    for (int i = 0; i < int(kDialSequenceKeys); ++i) {
      const DialKey& k = s.keys[kDialNumberKeys + size_t(i)];
      const std::string bytes = dial_key_sequence(k);
      set_check(dlg, dial_detail_check(i), k.shown ? 1 : 0);
      dlg.edit_limit(dial_detail_entry(i), kDialDetailEntryMax);
      const std::string text =
          format_byte_sequence(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      // Passed as an argument, so a percent sign in the text is not taken as a format.
      set_item_text(dlg, dial_detail_entry(i), "%s", text.c_str());
    }
  };
  auto apply = [&s](Dialog& dlg) {
    s.numblock = uint8_t(get_check(dlg, kDialDetailNumblock));
    // One check box stands for the whole number block, so its keys share a single state.
    for (size_t k = 0; k < kDialNumberKeys; ++k) s.keys[k].shown = s.numblock;
    for (int i = 0; i < int(kDialSequenceKeys); ++i) {
      DialKey& k = s.keys[kDialNumberKeys + size_t(i)];
      k.shown = uint8_t(get_check(dlg, dial_detail_check(i)));
      // Cut again here, so the length holds whatever the field let in.
      const std::string text = dlg.item_text(dial_detail_entry(i)).substr(0, kDialDetailEntryMax);
      const std::string bytes = parse_byte_sequence(text, kDialSequenceBytes);
      std::memcpy(k.sequence, bytes.data(), kDialSequenceBytes);
    }
  };
  return dialog_run(host, resources, kDialDetailsDialog, details_proc(fill, apply));
}

}  // namespace zeti
