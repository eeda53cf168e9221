// What the dialogs of the databases share: opening a database (a missing or
// unreadable one created empty when the user says so, a creation that fails told
// under "DBF Fehler"), a field's text in the dialogs' character set, and a list of
// the records in index order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/dbf.h"
#include "platform/dialog_host.h"

namespace zeti {

// Opens `path` with `window` records a window; otherwise asks `question` (caption:
// the file's name without directory and extension) and on Yes creates it with 256
// records a window and `fields`. False only when that creation failed; true with an
// empty holder when the user declined.
bool dbf_open_or_ask(DialogHost& host, Dbf& db, DbfErrors& errors, const std::string& path,
                     uint16_t window, const char* question, const std::vector<std::string>& fields);

// The field of the current record converted from the DOS to the Windows character
// set; empty without a database or when the record is deleted.
std::string dbf_dialog_text(Dbf& db, unsigned field);
// Fills list `item` with `field` of every entry in index order (the last one
// current); deleted records have no entry.
void dbf_fill_list(Dialog& dlg, int item, Dbf& db, unsigned field);

}  // namespace zeti
