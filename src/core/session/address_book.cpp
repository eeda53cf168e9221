/*
 * Runs the address book dialog over a dBASE file: a list of entries in index order, the fields of
 * the current record and a choice of sort field. address_event hands each event to init,
 * entries_event or use_index; use_index gets the index ready, and index_ready then fills the list
 * and shows a record. The handlers share one AddressBook, whose settings pointer writes the sort
 * field and the last marked entry straight into the caller's settings.
 */
#include "session/address_book.h"

#include "db/dbf.h"
#include "db/dbf_index.h"
#include "session/account_settings.h"
#include "ui/code_pages.h"
#include "ui/dbf_dialogs.h"
#include "ui/dialog_helpers.h"
#include "ui/index_progress.h"

namespace zeti {

// Element f is the dialog item for database field f. The order must match address_book_fields and
// kLabels: index 2 is item 10415, "NAME" and the label "Name".
const int kAddressFieldItems[kAddressFieldCount] = {10412, 10401, 10415, 10423, 10421, 10413,
                                                    10417, 10416, 10410, 10403, 10411, 10422,
                                                    10405, 10406, 10407, 10402};

// The order fixes the field numbers that INDEXID stores, so moving a field would change the
// meaning of saved settings.
const std::vector<std::string>& address_book_fields() {
  static const std::vector<std::string> fields = {
      "KUERZEL,C,15", "ANREDE,C,20",   "NAME,C,40", "VORNAME,C,40",
      "STRASSE,C,40", "LAND,C,3",      "PLZ,C,5",   "ORT,C,28",
      "KENNUNG,C,1",  "BLZ,C,8",       "KTO,C,10",  "TELEFON,C,15",
      "BTX,C,15",     "BTXSUFFIX,C,4", "FAX,C,15",  "BEMERKUNG,C,40"};
  return fields;
}

std::array<SettingDescriptor, 5> address_book_settings_table(AddressBookSettings& s) {
  return {{
      {"ADRESSEN", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"DBFFILENAME", 's', 127, 0, 0, 0, s.dbffilename, nullptr},
      {"INDEXID", 'u', 1, 0, 15, 0xFF, &s.indexid, nullptr},
      {"LASTMARKED", 's', 40, 0, 0, 0, s.lastmarked, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

namespace {

const char* const kLabels[kAddressFieldCount] = {
    "K\374rzel", "Anrede", "Name",  "Vorname", "Stra\337e", "Land",           "PLZ", "Ort",
    "Kennung",   "BLZ",    "Konto", "Telefon", "Datex-J",   "Datex-J Suffix", "FAX", "Bemerkung"};

// Limits both the remembered search text and the point where the selected completion starts.
constexpr size_t kMarkedMax = 39;

struct AddressBook {
  DialogHost* host = nullptr;
  AddressBookSettings* settings = nullptr;
  std::string path;
  DbfErrors errors;
  Dbf db;
  bool in_entries = false;  // a notification of the entry list is being handled
  const ResourceFile* resources = nullptr;
  IndexStep* index_step = nullptr;
  IndexProgress progress;
};

// Without an open database the position reads "0 [0]". Otherwise the first number is the place in
// the index and the bracketed one the record number.
void show_entry(AddressBook& b, Dialog& dlg) {
  const bool open = bool(b.db);
  set_item_text(dlg, kAddressPosition, "%lu [%lu]",
                open ? static_cast<unsigned long>(dbf_index_position(b.db)) : 0ul,
                open ? static_cast<unsigned long>(dbf_record_number(b.db)) : 0ul);
  dlg.set_item_text_raw(kAddressEntries, dbf_dialog_text(b.db, b.settings->indexid));
  for (int f = 0; f < kAddressFieldCount; ++f)
    dlg.set_item_text_raw(kAddressFieldItems[f], dbf_dialog_text(b.db, unsigned(f)));
}

// Seeks with the text in LASTMARKED under the current index, then selects the list row at the
// resulting index position, unless the database has no entries.
void seek_marked(AddressBook& b, Dialog& dlg) {
  if (b.db) dbf_seek(b.db, b.settings->lastmarked);
  show_entry(b, dlg);
  if (b.db && dbf_entry_count(b.db) > 0)
    dlg.list_select(kAddressEntries, int(dbf_index_position(b.db)));
}

// The list in index order once the index is there; `seek` goes to the last marked
// entry, else the current one stays.
void index_ready(AddressBook& b, Dialog& dlg, bool seek) {
  dbf_fill_list(dlg, kAddressEntries, b.db, b.settings->indexid);
  if (seek) return seek_marked(b, dlg);
  show_entry(b, dlg);
  if (b.db && dbf_entry_count(b.db) > 0)
    dlg.list_select(kAddressEntries, int(dbf_index_position(b.db)));
}

// The callback holds `b` and `dlg` by reference and may run after this returns, so the progress
// has to be released while both still exist.
void use_index(AddressBook& b, Dialog& dlg, bool rebuild, bool seek) {
  index_progress_use(*b.host, *b.resources, b.db, b.progress, b.settings->indexid, rebuild,
                     b.index_step, [&b, &dlg, seek] { index_ready(b, dlg, seek); });
}

void init(AddressBook& b, Dialog& dlg) {
  // When this returns false, the sort list stays empty and no index is requested.
  if (!dbf_open_or_ask(*b.host, b.db, b.errors, b.path, 256,
                       "Adre\xdf"
                       "datenbank neu anlegen ?",
                       address_book_fields()))
    return;
  for (const char* label : kLabels) dlg.list_add(kAddressSortField, label);
  dlg.list_select(kAddressSortField, b.settings->indexid);
  set_item_text(dlg, kAddressCount, "%u Eintr\xe4ge",
                b.db ? unsigned(dbf_entry_count(b.db) & 0xFFFF) : 0u);
  use_index(b, dlg, false, true);
}

// The typed beginning finds the first entry not before it; the found entry's text
// replaces it, its completion selected so the next key replaces that.
void typed(AddressBook& b, Dialog& dlg) {
  // The text is taken before seek_marked, because show_entry overwrites the entry field with the
  // found record.
  const std::string text = dlg.item_text(kAddressEntries);
  set_text_setting(b.settings->lastmarked, windows_to_dos(text).substr(0, kMarkedMax));
  seek_marked(b, dlg);
  // After typing "Mey" with "Meyer" found, the selection starts at 3 and covers "er".
  dlg.edit_select(kAddressEntries, int(text.size() < kMarkedMax ? text.size() : kMarkedMax), 40);
}

void entries_event(AddressBook& b, Dialog& dlg, int notification) {
  // Handling a notification changes the entry field and the list selection, which can raise
  // further notifications; the flag drops those instead of searching again from within.
  if (b.in_entries) return;
  b.in_entries = true;
  if (notification == kNotifyListSelChange) {
    const int i = dlg.list_selection(kAddressEntries);
    if (i >= 0 && b.db) {
      // The list is filled in index order, so the row number serves directly as the index
      // position.
      dbf_goto_position(b.db, uint32_t(i));
      show_entry(b, dlg);
    }
  } else if (notification == kNotifyEditChange) {
    typed(b, dlg);
  }
  b.in_entries = false;
}

bool address_event(AddressBook& b, Dialog& dlg, const DialogEvent& e) {
  switch (e.kind) {
    case DialogEvent::Init: init(b, dlg); return true;
    case DialogEvent::Destroy:
      // Released while the dialog still exists, since the completion callback writes to its items.
      index_progress_release(*b.host, b.db, b.progress, b.index_step);
      return true;
    case DialogEvent::Command:
      // Cancel alone gets through during a build, so the user can still leave.
      if (b.progress.running && e.item != kIdCancel) return true;  // the handle is the build's
      break;
    default: return false;
  }
  switch (e.item) {
    case kAddressEntries: entries_event(b, dlg, e.notification); return true;
    case kAddressSortField: {
      // A negative value means that nothing is selected. Choosing the present sort field again
      // does nothing, which avoids a needless index change.
      const int field = dlg.list_selection(kAddressSortField);
      if (e.notification == kNotifyListSelChange && field >= 0 && field < kAddressFieldCount &&
          field != b.settings->indexid) {
        b.settings->indexid = uint8_t(field);
        use_index(b, dlg, false, false);
      }
      return true;
    }
    case kAddressRebuild:
      if (e.notification == kNotifyClicked) use_index(b, dlg, true, false);
      return true;
    case kIdOk:
      if (e.notification != kNotifyClicked) return true;
      // Remembers the current record by its sort field, cut to 39 characters, so the next opening
      // seeks to it.
      if (b.db)
        set_text_setting(b.settings->lastmarked,
                         dbf_get_field(b.db, b.settings->indexid).substr(0, kMarkedMax));
      dlg.end(0);
      return true;
    // Leaves LASTMARKED as it stands; a new sort field or typed text has already reached the
    // settings.
    case kIdCancel:
      if (e.notification == kNotifyClicked) dlg.end(0);
      return true;
    default: return false;
  }
}

}  // namespace

int address_book_run(DialogHost& host, const ResourceFile& resources, AddressBookSettings& settings,
                     const std::string& path, IndexStep* index_step) {
  AddressBook b;
  b.resources = &resources;
  b.index_step = index_step;
  b.host = &host;
  b.settings = &settings;
  b.path = path;
  const int r = dialog_run(host, resources, kAddressDialog, [&b](Dialog& d, const DialogEvent& e) {
    return address_event(b, d, e);
  });
  // Also covers a dialog that failed to start and so got no Destroy event.
  index_progress_release(*b.host, b.db, b.progress, b.index_step);
  // A negative result reports that failure to the caller; otherwise the result is 0, for "Ok" and
  // Cancel alike.
  return r < 0 ? r : 0;
}

}  // namespace zeti
