// "Kurzwahl bearbeiten" (141): the speed-dial entries in index order; the selected
// entry's texts in three edit fields, written back in place ("Ändern", or "Ok!" with
// changed texts) or the entry deleted ("Löschen", after a question). A record is
// rewritten where it lies, a deleted one keeps its place marked '*'. The index of the
// sort field moves or drops the entry at once and is saved when the dialog closes;
// the index files of the other fields then no longer match the database and are
// built again when next used. Texts left unsaved are asked about before they go.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "config/text_helpers.h"
#include "db/dbf_index.h"
#include "db/le_bytes.h"
#include "session/speed_dial.h"
#include "ui/code_pages.h"
#include "ui/dbf_dialogs.h"
#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

constexpr int kEditItems[3] = {kSpeedDialEditName, kSpeedDialEditRegion, kSpeedDialEditPage};
constexpr int kEditLimits[3] = {32, 2, 16};
constexpr const char* kEditCaption = "Kurzwahl bearbeiten";
constexpr const char* kSortLabels[3] = {"Name", "BKZ", "Seite"};

// The index position of a record; -1 when the index has no entry of it.
int position_of(Dbf& db, uint32_t record) {
  if (!db) return -1;
  const IndexState& s = db.handle->index;
  int position = 0;
  for (const auto& b : s.blocks) {
    const uint16_t n = index_block_count(*b);
    for (size_t slot = 0; slot < n; ++slot, ++position)
      if (index_entry_record(index_entry(s.header, *b, slot)) == record) return position;
  }
  return -1;
}

void show(SpeedDial& sd, Dialog& dlg, int position) {
  const bool any = sd.db && position >= 0;
  sd.shown = any ? int64_t(dbf_goto_position(sd.db, uint32_t(position))) : -1;
  for (unsigned f = 0; f < 3; ++f)
    dlg.set_item_text_raw(kEditItems[f], any ? dbf_dialog_text(sd.db, f) : std::string());
  dlg.enable(kSpeedDialEditChange, any);
  dlg.enable(kSpeedDialEditDelete, any);
}

// The list anew, the entry at `position` (or the last) selected and shown.
void fill(SpeedDial& sd, Dialog& dlg, int position) {
  dbf_fill_list(dlg, kSpeedDialEditList, sd.db, sd.settings->indexid);
  const int count = sd.db ? int(dbf_entry_count(sd.db)) : 0;
  set_item_text(dlg, kSpeedDialEditCount, "%d Eintr\xe4ge", count);
  position = count ? std::clamp(position, 0, count - 1) : -1;
  dlg.list_select(kSpeedDialEditList, position);
  show(sd, dlg, position);
}

void engine_failed(SpeedDial& sd, Dialog& dlg) {
  sd.host->message_box(sd.errors.text, "DBF Fehler",
                       {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
  fill(sd, dlg, -1);
}

// Whether the edit fields hold other texts than the shown record.
bool texts_changed(SpeedDial& sd, Dialog& dlg) {
  if (sd.shown < 0 || !sd.db) return false;
  dbf_goto(sd.db, uint32_t(sd.shown));
  for (unsigned f = 0; f < 3; ++f)
    if (windows_to_dos(dlg.item_text(kEditItems[f])).substr(0, size_t(kEditLimits[f])) !=
        dbf_get_field(sd.db, f))
      return true;
  return false;
}

std::string shown_name(SpeedDial& sd) {
  dbf_goto(sd.db, uint32_t(sd.shown));
  return dbf_dialog_text(sd.db, 0);
}

// The edit fields' texts into the shown record, its index entry moved to its new
// place; the list then selects `then` (a record), or the changed one. False when
// nothing was written: the name is empty, or the engine failed (told).
bool apply(SpeedDial& sd, Dialog& dlg, int64_t then = -1) {
  if (!texts_changed(sd, dlg)) return true;
  if (remove_blanks(dlg.item_text(kSpeedDialEditName)).empty()) {
    sd.host->message_box("Der Name darf nicht leer sein.", kEditCaption,
                         {MessageBoxButtons::Ok, MessageBoxIcon::Warning, 0});
    dlg.focus(kSpeedDialEditName);
    return false;
  }
  const uint32_t record = uint32_t(sd.shown);
  dbf_goto(sd.db, record);
  for (unsigned f = 0; f < 3; ++f)
    dbf_put_field(sd.db, f, windows_to_dos(dlg.item_text(kEditItems[f])));
  if (!dbf_rewrite(sd.db, false)) {
    engine_failed(sd, dlg);
    return false;
  }
  DbfHandle& h = *sd.db.handle;
  if (index_remove(h, record)) {
    std::vector<uint8_t> entry(4 + size_t(h.index.header.key_length));
    put_le32(entry.data(), record);
    dbf_key_bytes(sd.db, h.index.header.field, entry.data() + 4);
    if (!index_insert(sd.db, h.index.header.field, entry.data())) {
      engine_failed(sd, dlg);
      return false;
    }
  }
  fill(sd, dlg, position_of(sd.db, uint32_t(then >= 0 ? then : record)));
  return true;
}

void delete_entry(SpeedDial& sd, Dialog& dlg) {
  if (sd.shown < 0 || !sd.db) return;
  char question[96];
  std::snprintf(question, sizeof question, "Eintrag \x84%s\x93 l\xf6schen ?",
                shown_name(sd).c_str());
  if (sd.host->message_box(question, kEditCaption,
                           {MessageBoxButtons::YesNo, MessageBoxIcon::Question, 1}) != kIdYes)
    return;
  const uint32_t record = uint32_t(sd.shown);
  const int position = position_of(sd.db, record);
  dbf_goto(sd.db, record);
  if (!dbf_rewrite(sd.db, true)) return engine_failed(sd, dlg);
  index_remove(*sd.db.handle, record);
  fill(sd, dlg, position);
}

// Another entry selected: changed texts of the one shown are offered first.
void selected(SpeedDial& sd, Dialog& dlg) {
  const int i = dlg.list_selection(kSpeedDialEditList);
  if (i < 0 || !sd.db) return;
  if (texts_changed(sd, dlg)) {
    char question[96];
    std::snprintf(question, sizeof question,
                  "\xc4nderungen an \x84%s\x93 \xfc"
                  "bernehmen ?",
                  shown_name(sd).c_str());
    if (sd.host->message_box(question, kEditCaption,
                             {MessageBoxButtons::YesNo, MessageBoxIcon::Question, 0}) == kIdYes) {
      const int64_t chosen = dbf_goto_position(sd.db, uint32_t(i));
      if (!apply(sd, dlg, chosen) && sd.db)
        dlg.list_select(kSpeedDialEditList, position_of(sd.db, uint32_t(sd.shown)));
      return;
    }
  }
  show(sd, dlg, i);
}

bool edit_event(SpeedDial& sd, Dialog& dlg, const DialogEvent& e) {
  switch (e.kind) {
    case DialogEvent::Init:
      for (unsigned f = 0; f < 3; ++f) dlg.edit_limit(kEditItems[f], kEditLimits[f]);
      show(sd, dlg, -1);
      dlg.set_item_text_raw(kSpeedDialEditSortField, kSortLabels[sd.settings->indexid % 3]);
      if (!speed_dial_open(sd, 32, false)) return true;
      set_item_text(dlg, kSpeedDialEditCount, "%u Eintr\xe4ge",
                    sd.db ? dbf_entry_count(sd.db) : 0u);
      index_progress_use(*sd.host, *sd.resources, sd.db, sd.progress, sd.settings->indexid, false,
                         sd.index_step, [&sd, &dlg] {
                           const bool any = sd.db && dbf_entry_count(sd.db) > 0;
                           fill(sd, dlg, any ? int(dbf_seek(sd.db, sd.settings->lastmarked)) : -1);
                         });
      return true;
    case DialogEvent::Destroy:
      index_progress_release(*sd.host, sd.db, sd.progress, sd.index_step);
      return true;
    case DialogEvent::Command:
      if (sd.progress.running && e.item != kIdCancel) return true;  // the handle is the build's
      break;
    default: return false;
  }
  switch (e.item) {
    case kSpeedDialEditList:
      if (e.notification == kNotifyListSelChange) selected(sd, dlg);
      return true;
    case kSpeedDialEditChange:
      if (e.notification == kNotifyClicked) apply(sd, dlg);
      return true;
    case kSpeedDialEditDelete:
      if (e.notification == kNotifyClicked) delete_entry(sd, dlg);
      return true;
    case kIdOk:
      if (e.notification == kNotifyClicked && apply(sd, dlg)) dlg.end(1);
      return true;
    case kIdCancel:
      if (e.notification == kNotifyClicked) dlg.end(0);
      return true;
    default: return false;
  }
}

}  // namespace

int speed_dial_edit_dialog(SpeedDial& sd, const ResourceFile& resources) {
  sd.resources = &resources;
  const int r = dialog_run(*sd.host, resources, kSpeedDialEditDialog,
                           [&sd](Dialog& d, const DialogEvent& e) { return edit_event(sd, d, e); });
  index_progress_release(*sd.host, sd.db, sd.progress, sd.index_step);
  return r;
}

}  // namespace zeti
