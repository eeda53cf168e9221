/*
 * Opens or creates a database with the user's consent and brings its records into dialogs. Field
 * text is read from the current record, so whoever wants another record must move there first, as
 * dbf_fill_list does.
 */
#include "ui/dbf_dialogs.h"

#include "db/dbf_index.h"
#include "ui/code_pages.h"

#include <filesystem>

namespace zeti {

// A true result does not promise an open database, so callers must still test `db`.
bool dbf_open_or_ask(DialogHost& host, Dbf& db, DbfErrors& errors, const std::string& path,
                     uint16_t window, const char* question,
                     const std::vector<std::string>& fields) {
  db = dbf_open(errors, path, window);
  if (db) return true;
  const std::string caption = std::filesystem::path(path).stem().string();
  if (host.message_box(question, caption,
                       {MessageBoxButtons::YesNo, MessageBoxIcon::Question, 0}) != kIdYes)
    return true;
  db = dbf_create(errors, path, 256, fields);
  if (db) return true;
  host.message_box(errors.text, "DBF Fehler", {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
  return false;
}

std::string dbf_dialog_text(Dbf& db, unsigned field) {
  return db && dbf_active(db) ? dos_to_windows(dbf_get_field(db, field)) : std::string();
}

void dbf_fill_list(Dialog& dlg, int item, Dbf& db, unsigned field) {
  dlg.list_clear(item);
  const uint32_t count = db ? dbf_entry_count(db) : 0;
  // Tests `db` again on each round, so a holder that has become empty ends the loop.
  for (uint32_t i = 0; i < count && db; ++i) {
    dbf_goto_position(db, i);
    dlg.list_add(item, dbf_dialog_text(db, field));
  }
}

}  // namespace zeti
