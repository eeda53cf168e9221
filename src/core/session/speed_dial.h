// The speed dial ("Kurzwahl"): named videotex pages in a dBASE file (NAME,C,32,
// BKZ,C,2, PAGE,C,16; texts in the DOS character set) with an index on the field the
// list is sorted by. "Kurzwahl registrieren" (139) adds the page on screen; "Kurzwahl
// ausführen" (116) picks an entry (found by its typed beginning too) and writes the
// macro KURZWAHL.MAK that connects, waits for the log-in and calls the page;
// "Kurzwahl bearbeiten" (141) changes an entry's texts or deletes it.
#pragma once

#include <cstdint>
#include <string>

#include "db/dbf.h"
#include "download/resource_file.h"
#include "platform/dialog_host.h"
#include "session/session.h"
#include "session/speed_dial_settings.h"
#include "ui/index_progress.h"

namespace zeti {

enum : int {
  kSpeedDialRunDialog = 116,
  kSpeedDialSortField = 11601,  // "sortiert nach"
  kSpeedDialList = 11602,
  kSpeedDialCount = 11603,  // "%u Einträge"
  kSpeedDialName = 11604,
  kSpeedDialRegion = 11605,
  kSpeedDialPage = 11606,
  kSpeedDialRebuild = 11607,  // "Index neu"
  kSpeedDialRegisterDialog = 139,
  kSpeedDialRegisterName = 13901,
  kSpeedDialRegisterRegion = 13902,
  kSpeedDialRegisterPage = 13903,
  kSpeedDialEditDialog = 141,
  kSpeedDialEditList = 14101,
  kSpeedDialEditName = 14102,
  kSpeedDialEditRegion = 14103,
  kSpeedDialEditPage = 14104,
  kSpeedDialEditCount = 14105,      // "%u Einträge"
  kSpeedDialEditChange = 14106,     // "Ändern"
  kSpeedDialEditDelete = 14107,     // "Löschen"
  kSpeedDialEditSortField = 14108,  // the label of the field the list is sorted by
};

// LASTMARKED, the typed prefix, holds at most this many characters.
constexpr size_t kSpeedDialMarkedMax = 31;

// What the dialogs share: the settings, the open database and the host for questions.
struct SpeedDial {
  DialogHost* host = nullptr;
  Session* session = nullptr;
  SpeedDialSettings* settings = nullptr;
  std::string path;  // DBFFILENAME resolved
  DbfErrors errors;
  Dbf db;
  // Given, "Kurzwahl ausführen" builds a missing index in the caller's timer steps.
  IndexStep* index_step = nullptr;
  IndexProgress progress;
  const ResourceFile* resources = nullptr;
  // "Kurzwahl ausführen": the next typed character starts a new prefix.
  bool reset_prefix = true;
  // "Kurzwahl bearbeiten": the record whose texts the edit fields show, -1 none.
  int64_t shown = -1;
};

// Opens the database; a missing one is created when the user says so. False only
// when creating failed (the error shown); true without a database when declined.
// `with_index`: the sort field's index taken into use at once.
bool speed_dial_open(SpeedDial& sd, uint16_t window, bool with_index = true);
// Writes KURZWAHL.MAK for the entry and starts it; false when it could not be made.
bool speed_dial_run(Session& s, std::string_view region, std::string_view page);

// "Kurzwahl ausführen": result 1 when an entry was started.
int speed_dial_run_dialog(SpeedDial& sd, const ResourceFile& resources);
// "Kurzwahl registrieren" of a page whose top row and the last row's text from column
// 23 are given (code page 437).
int speed_dial_register_dialog(SpeedDial& sd, const ResourceFile& resources,
                               const std::string& top_row, const std::string& page_text);
// "Kurzwahl bearbeiten": the entries in index order; an entry's texts changed in
// place ("Ändern", or "Ok!" with changed texts) or the entry deleted, the index kept
// in step. Result 1 for "Ok!".
int speed_dial_edit_dialog(SpeedDial& sd, const ResourceFile& resources);

}  // namespace zeti
