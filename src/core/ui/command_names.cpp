/*
 * Looks up the display name of a menu command in a fixed table. The search goes from the top and
 * stops at the first match, so a number entered twice would show its first name. The entries are
 * not sorted by number, 20077 for example stands between 20013 and 20014, which rules out a binary
 * search.
 */
#include "ui/command_names.h"

namespace zeti {
namespace {

// Names hold cp1252 bytes written as hex escapes. Such an escape takes in every hex digit that
// follows, so "\xFC" must be closed before "ber", or the b and e would become part of it.
struct CommandName {
  int command;
  const char* name;  // cp1252
};

// In the order of the lookup. Not every menu command has a name here (20059, the
// 1:1 display, has none).
constexpr CommandName kCommandNames[] = {
    {20001,
     "Info \xFC"
     "ber Zeti"},
    {20002, "Zugangsdaten"},
    {20003,
     "Adre\xDF"
     "datenbank"},
    {20004, "Attribute an/aus"},
    {20005, "Attribute aus"},
    {20006, "Attribute an"},
    {20007, "Kalender"},
    {20008, "ISDN-CAPI"},
    {20009, "Serielle Schnittstelle"},
    {20010, "Verdecken an/aus"},
    {20011, "Verdecken aus"},
    {20012, "Verdecken an"},
    {20013, "Verbindung herstellen"},
    {20077, "Tarifmanager"},
    {20014, "DCT"},
    {20015, "Ziffernblock an/aus"},
    {20016, "Verbindung trennen"},
    {20076, "Zeti beenden"},
    {20017, "Format 40 ZZ"},
    {20060, "Format 40/80 ZZ wechseln"},
    {20018, "Format 80 ZZ"},
    {20019, "Fossil Treiber"},
    {20085, "Hilfe"},
    {20020, "INI *"},
    {20022,
     "Kurzwahl ausf\xFC"
     "hren"},
    {20021, "Kurzwahl bearbeiten"},
    {20023, "Kurzwahl registrieren"},
    {20024, "Layout einstellen"},
    {20025, "ANSI Text senden"},
    {20026, "BMP Bild laden"},
    {20027, "CEPT Datei laden"},
    {20028, "GIF Bild laden"},
    {20029, "JPG Bild laden"},
    {20030, "Protokoll ansehen"},
    {20031, "PCX Bild laden"},
    {20032, "OEM Text senden"},
    {20033, "Login"},
    {20081,
     "Makro w\xE4"
     "hlen"},
    {20082,
     "Makro ausf\xFC"
     "hren"},
    {20083, "Makro aufzeichnen"},
    {20044, "Terminalmodus CEPT-1 / VT100"},
    {20045, "Modemparameter"},
    {20046, "Optimierung"},
    {20047, "Pfadnamen"},
    {20048, "ANSI Text speichern"},
    {20049, "CEPT Seite speichern"},
    {20050, "GIF Bild speichern"},
    {20051, "Protokoll einschalten"},
    {20052, "PCX Bild speichern"},
    {20053, "OEM Text speichern"},
    {20054, "Schnappschu\xDF"},
    {20055, "Statuszeile an/aus"},
    {20056, "TER #"},
    {20057, "Werkzeuge an/aus"},
    {20058, "Tastaturbelegung"},
    {20078, "ZRIP Liste"},
};

}  // namespace

// The result points to a string literal: it stays valid for the whole run and must not be freed.
// It needs cp1252_to_utf8 before it goes anywhere that expects UTF-8.
const char* command_name(int command) {
  for (const CommandName& c : kCommandNames)
    if (c.command == command) return c.name;
  // A caller must test for null before making a std::string of the result.
  return nullptr;
}

}  // namespace zeti
