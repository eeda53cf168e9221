/*
 * Keeps a dBASE file of named videotex pages and calls one up by writing a small macro and
 * starting it. The run dialog lists the entries in the order of the chosen sort field; clicks and
 * typed keys move the selection, and Ok hands the shown region and page to speed_dial_run. The
 * register dialog adds the current page as a new entry. LASTMARKED serves both as the remembered
 * selection and as the search prefix while typing, and is kept in the DOS character set like the
 * file.
 */
#include "session/speed_dial.h"

#include "config/text_helpers.h"
#include "db/dbf_index.h"
#include "session/account_settings.h"
#include "session/macro_files.h"
#include "ui/code_pages.h"
#include "ui/dbf_dialogs.h"
#include "ui/dialog_helpers.h"

namespace zeti {

std::array<SettingDescriptor, 5> speed_dial_settings_table(SpeedDialSettings& s) {
  return {{
      {"KURZWAHL", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"DBFFILENAME", 's', 127, 0, 0, 0, s.dbffilename, nullptr},
      {"INDEXID", 'u', 1, 0, 2, 0xFF, &s.indexid, nullptr},
      {"LASTMARKED", 's', 32, 0, 0, 0, s.lastmarked, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

namespace {

// The order matters: a field's number is also its index number and its place in the sort list, and
// show_entry and register_event use 0, 1 and 2 directly.
const std::vector<std::string> kSpeedDialFields = {"NAME,C,32", "BKZ,C,2", "PAGE,C,16"};

}  // namespace

bool speed_dial_open(SpeedDial& sd, uint16_t window, bool with_index) {
  if (!dbf_open_or_ask(*sd.host, sd.db, sd.errors, sd.path, window,
                       "Kurzwahldatenbank neu anlegen ?", kSpeedDialFields))
    return false;
  // The run dialog passes false and has the index made by use_index, which can build it in steps.
  if (sd.db && with_index) dbf_use_index(sd.db, sd.settings->indexid, false);
  return true;
}

// Writes KURZWAHL.MAK line by line and starts it: connect, wait for the log-in, change the region
// if needed, then request the page. False when the file cannot be created or the macro does not
// start.
bool speed_dial_run(Session& s, std::string_view region, std::string_view page) {
  if (!macro_create(s, "KURZWAHL.MAK")) return false;
  const std::string r(region.substr(0, 2)), p(page.substr(0, 15));
  macro_line(s, "CONNECT");
  macro_line(s, "WAIT LOG");
  macro_line(s, "CLEAR DCT");
  // "00" means no change of region. For region "12" the macro sends INI, "712", TER, waits for a
  // DCT, sends "19" and waits again, so that the page request comes after the change is finished.
  if (r != "00") {
    macro_line(s, "SEND INI,\"7" + r + "\",TER");
    macro_line(s, "WAIT DCT");
    macro_line(s, "SEND \"19\"");
    macro_line(s, "WAIT DCT");
  }
  macro_line(s, "SEND INI,\"" + p + "\",TER");
  return macro_run(s);
}

namespace {

// The list shows the entries in index order; selecting one makes it current and
// remembers its sort field.
void show_entry(SpeedDial& sd, Dialog& dlg) {
  dlg.set_item_text_raw(kSpeedDialName, dbf_dialog_text(sd.db, 0));
  dlg.set_item_text_raw(kSpeedDialRegion, dbf_dialog_text(sd.db, 1));
  dlg.set_item_text_raw(kSpeedDialPage, dbf_dialog_text(sd.db, 2));
}

void select_marked(SpeedDial& sd, Dialog& dlg) {
  if (!sd.db || dbf_entry_count(sd.db) == 0) return;
  // The list is filled in index order, so the position found by the search is also the item
  // number.
  const uint32_t at = dbf_seek(sd.db, sd.settings->lastmarked);
  dlg.list_select(kSpeedDialList, int(at));
  show_entry(sd, dlg);
}

void select_item(SpeedDial& sd, Dialog& dlg) {
  const int i = dlg.list_selection(kSpeedDialList);
  if (i < 0 || !sd.db) return;
  // The item number is a position in the index, not a record number, so dbf_goto would reach the
  // wrong entry.
  dbf_goto_position(sd.db, uint32_t(i));
  // The key comes from the current sort field, so it fits the index that select_marked searches
  // later.
  set_text_setting(sd.settings->lastmarked,
                   dbf_get_field(sd.db, sd.settings->indexid).substr(0, kSpeedDialMarkedMax));
  show_entry(sd, dlg);
  sd.reset_prefix = true;
}

// A character typed into the list extends the prefix (LASTMARKED itself; the first
// after a selection starts it anew), Backspace shortens it, and the first entry not
// before it is selected. False: the key is the list's (a character outside the
// Windows set, Backspace on an empty prefix, a full prefix).
bool typed_key(SpeedDial& sd, Dialog& dlg, unsigned character) {
  if (character > 0xFF) return false;
  if (sd.reset_prefix) {
    sd.settings->lastmarked[0] = '\0';
    sd.reset_prefix = false;
  }
  std::string prefix = sd.settings->lastmarked;
  // Backspace right after a selection finds the prefix just emptied above, and so goes to the
  // list.
  if (character == kCharBackspace) {
    if (prefix.empty()) return false;
    prefix.pop_back();
  } else {
    if (prefix.size() >= kSpeedDialMarkedMax) return false;
    prefix += windows_to_dos(std::string(1, char(character)));  // as the keys: DOS
  }
  set_text_setting(sd.settings->lastmarked, prefix);
  // select_marked leaves LASTMARKED as typed, so the next key extends the prefix and not the name
  // of the entry found: "M" and then "U" searches for "MU".
  select_marked(sd, dlg);
  return true;
}

// The list once the index is there, built in the caller's steps when it gives them.
void use_index(SpeedDial& sd, Dialog& dlg, bool rebuild) {
  index_progress_use(*sd.host, *sd.resources, sd.db, sd.progress, sd.settings->indexid, rebuild,
                     sd.index_step, [&sd, &dlg] {
                       // Runs once the index can be used. The list must be filled first, as the
                       // selection is a position in it. Both references have to be valid until
                       // then.
                       dbf_fill_list(dlg, kSpeedDialList, sd.db, sd.settings->indexid);
                       select_marked(sd, dlg);
                     });
}

void use_sort_field(SpeedDial& sd, Dialog& dlg, bool rebuild) {
  const int field = dlg.list_selection(kSpeedDialSortField);
  if (field < 0 || field > 2) return;
  // Choosing the sort field already in use does nothing; the rebuild button passes true to get
  // past this.
  if (!rebuild && field == sd.settings->indexid) return;
  sd.settings->indexid = uint8_t(field);
  use_index(sd, dlg, rebuild);
}

void run_ok(SpeedDial& sd, Dialog& dlg) {
  // The name is stored whatever the sort field is. Region and page are also taken from the
  // dialog's fields, converted to the DOS characters that the list's own values have.
  set_text_setting(sd.settings->lastmarked,
                   windows_to_dos(dlg.item_text(kSpeedDialName)).substr(0, kSpeedDialMarkedMax));
  speed_dial_run(*sd.session, windows_to_dos(dlg.item_text(kSpeedDialRegion)),
                 windows_to_dos(dlg.item_text(kSpeedDialPage)));
  dlg.end(1);
}

bool run_event(SpeedDial& sd, Dialog& dlg, const DialogEvent& e) {
  switch (e.kind) {
    case DialogEvent::Init:
      // If the file could not be opened, the dialog stays up with its lists empty.
      if (!speed_dial_open(sd, 32, false)) return true;
      for (const char* label : {"Name", "BKZ", "Seite"}) dlg.list_add(kSpeedDialSortField, label);
      // use_sort_field compares with the same setting, so the list starts out showing the order in
      // use.
      dlg.list_select(kSpeedDialSortField, sd.settings->indexid);
      set_item_text(dlg, kSpeedDialCount, "%u Eintr\xe4ge", sd.db ? dbf_entry_count(sd.db) : 0u);
      use_index(sd, dlg, false);
      return true;
    case DialogEvent::Destroy:
      index_progress_release(*sd.host, sd.db, sd.progress, sd.index_step);
      return true;
    case DialogEvent::Command:
      if (sd.progress.running && e.item != kIdCancel) return true;  // the handle is the build's
      break;
    case DialogEvent::Char:
      // False passes the key on to the list's own handling, which also happens while the index is
      // being built.
      return e.item == kSpeedDialList && !sd.progress.running && sd.db &&
             typed_key(sd, dlg, e.character);
    default: return false;
  }
  switch (e.item) {
    case kSpeedDialList:
      if (e.notification == kNotifyListSelChange) select_item(sd, dlg);
      if (e.notification == kNotifyListDblClick) run_ok(sd, dlg);
      return true;
    case kSpeedDialSortField:
      if (e.notification == kNotifyListSelChange) use_sort_field(sd, dlg, false);
      return true;
    case kSpeedDialRebuild:
      if (e.notification == kNotifyClicked) use_sort_field(sd, dlg, true);
      return true;
    case kIdOk:
      if (e.notification == kNotifyClicked) run_ok(sd, dlg);
      return true;
    case kIdCancel:
      if (e.notification == kNotifyClicked) dlg.end(0);
      return true;
    default: return false;
  }
}

bool register_event(SpeedDial& sd, Dialog& dlg, const DialogEvent& e, const std::string& top_row,
                    const std::string& page_text) {
  switch (e.kind) {
    case DialogEvent::Init:
      dlg.edit_limit(kSpeedDialRegisterName, 32);
      dlg.edit_limit(kSpeedDialRegisterRegion, 2);
      dlg.edit_limit(kSpeedDialRegisterPage, 16);
      if (!speed_dial_open(sd, 1)) return true;
      dlg.set_item_text_raw(kSpeedDialRegisterName,
                            remove_blanks(dos_to_windows(top_row.substr(0, 32))));
      // "00" is the value for which speed_dial_run sends no change of region.
      dlg.set_item_text_raw(kSpeedDialRegisterRegion, "00");
      dlg.set_item_text_raw(kSpeedDialRegisterPage,
                            remove_blanks(dos_to_windows(page_text.substr(0, 16))));
      return true;
    case DialogEvent::Destroy:
      if (sd.db) dbf_close(sd.db);
      return true;
    case DialogEvent::Command: break;
    default: return false;
  }
  if (e.notification != kNotifyClicked) return false;
  if (e.item == kIdOk) {
    if (sd.db) {
      // In the order of kSpeedDialFields, since the position in this array is the field number.
      const int items[] = {kSpeedDialRegisterName, kSpeedDialRegisterRegion,
                           kSpeedDialRegisterPage};
      for (unsigned f = 0; f < 3; ++f)
        dbf_put_field(sd.db, f, windows_to_dos(dlg.item_text(items[f])));
      // The three fields are set first; the append then adds them as a new record.
      dbf_append(sd.db);
    }
    dlg.end(1);
    return true;
  }
  if (e.item == kIdCancel) {
    dlg.end(0);
    return true;
  }
  return false;
}

}  // namespace

int speed_dial_run_dialog(SpeedDial& sd, const ResourceFile& resources) {
  // Kept for use_index, which passes it on when it shows progress; the resources must outlive the
  // dialog.
  sd.resources = &resources;
  const int r = dialog_run(*sd.host, resources, kSpeedDialRunDialog,
                           [&sd](Dialog& d, const DialogEvent& e) { return run_event(sd, d, e); });
  // Follows every run, whether the dialog ended with Ok or Cancel.
  index_progress_stop(*sd.host, sd.db, sd.progress, sd.index_step);
  return r;
}

int speed_dial_register_dialog(SpeedDial& sd, const ResourceFile& resources,
                               const std::string& top_row, const std::string& page_text) {
  return dialog_run(*sd.host, resources, kSpeedDialRegisterDialog,
                    [&](Dialog& d, const DialogEvent& e) {
                      return register_event(sd, d, e, top_row, page_text);
                    });
}

}  // namespace zeti
