// The dialog "Modemeinstellung" (template 121): the five command strings of section
// MODEM edited directly, copied from a modem of the list file (a dBASE file read by
// field position: 0 the name in the DOS character set, 2 to 6 the strings), or
// changed by the rows of the standard values, whose cells replace, add to or remove
// from a string.
#pragma once

#include <string>
#include <string_view>

#include "download/resource_file.h"
#include "platform/dialog_host.h"
#include "session/modem_settings.h"

namespace zeti {

enum : int {
  kModemDialog = 121,
  kModemDialPrefix = 12101,  // "Anwahl"
  kModemDialSuffix = 12102,  // "Zusatz"
  kModemHangUp = 12103,      // "Auflegen"
  kModemInit1 = 12104,
  kModemInit2 = 12105,
  kModemName = 12106,           // the name and the list of known modems
  kModemStandardList = 12736,   // "Standardwerte (speziell Datex-J)"
  kModemStandardApply = 12737,  // "Auswahl in die Kommandos setzen"
  kModemHangUpDtr = 12739,      // "Auflegen mit Hardware (DTR Signal)"
};

// The longest string a field takes.
constexpr size_t kModemFieldMax = 39;

// A row of the standard values: its name and one cell for Init 1, Init 2, Anwahl,
// Zusatz and Auflegen (empty: the field stays).
struct ModemStandardRow {
  const char* name;
  const char* cells[5];
};
constexpr int kModemStandardRows = 12;
extern const ModemStandardRow kModemStandardValues[kModemStandardRows];

// A cell applied to a field's text: "?rest" fills an empty field; "+rest" adds rest
// inside the AT command (before the last double quote) unless it is there; "-rest"
// removes its first occurrence ("-" alone empties); any other text replaces. A result
// longer than the field takes leaves the field as it was.
std::string modem_apply_cell(const std::string& field, std::string_view cell);

// `list_path` is the modem list file (the settings' DBFFILENAME resolved). A modem
// chosen from the list changes the settings at once; "Ok!" stores the fields.
DialogProc modem_dialog_proc(ModemSettings& settings, std::string list_path);
int modem_dialog_run(DialogHost& host, const ResourceFile& resources, ModemSettings& settings,
                     const std::string& list_path);

}  // namespace zeti
