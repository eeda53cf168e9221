/*
 * Keeps a fixed table of modem entries and writes it as a dBASE table, one record per entry. The
 * seven field descriptions and the seven strings of an entry run in parallel: position i in one
 * belongs to position i in the other. Writing goes in a fixed order of length check, create, put
 * fields and append for each entry, then close.
 */
#include "modem_list.h"

#include <cstring>

#include "db/dbf.h"

namespace mkmodems {

namespace {

// Each string fits the settings' 40 characters. Modems of the older kind hang up
// with the escape sequence; the newer ones drop DTR (the setting's default).
constexpr ModemEntry kModems[] = {
    {"Hayes-kompatibel 1200 bit/s, alte Bauart", "alt", "\"AT\",CR,0,\"ATZ\",CR", "0,\"ATB0\",CR",
     "\"ATDP\"", "CR", "0,\"+++\",0,\"ATH0\",CR"},
    {"Hayes-kompatibel 2400 bit/s (V.22bis)", "alt", "\"ATZ\",CR", "\"ATE1V1X3\",CR", "\"ATDT\"",
     "CR", "0,\"+++\",0,\"ATH0\",CR"},
    {"Hayes-kompatibel 2400 bit/s, Pulswahl", "alt", "\"ATZ\",CR", "\"ATE1V1X3\",CR", "\"ATDP\"",
     "CR", "0,\"+++\",0,\"ATH0\",CR"},
    {"Hayes-kompatibel 2400 bit/s mit MNP 5", "MNP", "\"AT&F\",CR", "\"AT\\N0\",CR", "\"ATDT\"",
     "CR", ""},
    {"Hayes-kompatibel 9600 bit/s (V.32)", "V.42", "\"AT&F\",CR", "\"AT\\N0%C0&D2\",CR", "\"ATDT\"",
     "CR", ""},
    {"Hayes-kompatibel 14400 bit/s (V.32bis)", "V.42bis", "\"AT&F\",CR", "\"AT&C1&D2X3\",CR",
     "\"ATDT\"", "CR", ""},
    {"Hayes-kompatibel 28800 bit/s (V.34)", "V.42bis", "\"AT&F\",CR", "\"AT&C1&D2X3\",CR",
     "\"ATDT\"", "CR", ""},
    {"Hayes-kompatibel 33600 bit/s (V.34+)", "V.42bis", "\"AT&F\",CR", "\"AT&C1&D2X3\",CR",
     "\"ATDT\"", "CR", ""},
    {"56k-Modem (V.90)", "V.44", "\"AT&F\",CR", "\"AT&C1&D2X3\",CR", "\"ATDT\"", "CR", ""},
    {"56k-Modem (V.92)", "V.44", "\"AT&F\",CR", "\"AT&C1&D2X3\",CR", "\"ATDT\"", "CR", ""},
    {"56k-Modem an einer Nebenstelle", "Amt mit 0", "\"AT&F\",CR", "\"AT&C1&D2X3\",CR",
     "\"ATDT0W\"", "CR", ""},
    {"56k-Modem, Pulswahl", "V.44", "\"AT&F\",CR", "\"AT&C1&D2X3\",CR", "\"ATDP\"", "CR", ""},
    {"ISDN-Terminaladapter (X.75, 64000 bit/s)", "ISDN", "\"ATZ\",CR", "\"ATB0\",CR", "\"ATD\"",
     "CR", ""},
    {"ISDN-Terminaladapter (V.110, 38400)", "ISDN", "\"ATZ\",CR", "\"ATB10\",CR", "\"ATD\"", "CR",
     ""},
    {"ISDN-Terminaladapter, Nebenstelle", "Amt mit 0", "\"ATZ\",CR", "\"ATB0\",CR", "\"ATD0\"",
     "CR", ""},
    {"Modem nur zur\x81"
     "cksetzen (ATZ)",
     "", "\"ATZ\",CR", "", "\"ATDT\"", "CR", ""},
};

// Name, type and width of each column. The position is the index given to dbf_put_field, so a
// reordered column needs the same move in the values array of modem_list_write.
constexpr const char* kFields[] = {"NAME,C,40",   "BEMERKUNG,C,20", "INIT1,C,40",   "INIT2,C,40",
                                   "ANWAHL,C,40", "ZUSATZ,C,40",    "AUFLEGEN,C,40"};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const ModemEntry> modem_list() {
  return kModems;
}

std::span<const char* const> modem_fields() {
  return kFields;
}

bool modem_list_write(const std::string& path, std::string& error) {
  // Checked before the file is made, so a bad entry leaves no file behind.
  for (const ModemEntry& m : kModems)
    for (const char* v : {m.name, m.remark, m.init1, m.init2, m.dialprefix, m.dialsuffix, m.hangup})
      if (std::strlen(v) > 40) {
        // Names the offending text, because the message has no entry number; a string of exactly
        // 40 bytes still passes.
        error = std::string("zu lang: ") + v;
        return false;
      }
  // Declared before db and read after the last use of it, since dbf_create is handed this object
  // to report into.
  zeti::DbfErrors errors;
  zeti::Dbf db = zeti::dbf_create(errors, path, 1, {std::begin(kFields), std::end(kFields)});
  for (const ModemEntry& m : kModems) {
    const char* values[] = {m.name,       m.remark,     m.init1, m.init2,
                            m.dialprefix, m.dialsuffix, m.hangup};
    // Fills the fields of the pending record by index; the append below then turns them into a
    // record.
    for (unsigned i = 0; i < std::size(values); ++i) zeti::dbf_put_field(db, i, values[i]);
    if (!zeti::dbf_append(db)) break;
  }
  // The close runs only on a usable db, and a failing close makes the whole write fail.
  if (!db || !zeti::dbf_close(db)) {
    error = errors.text;
    return false;
  }
  return true;
}

}  // namespace mkmodems
