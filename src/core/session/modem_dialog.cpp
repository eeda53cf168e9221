/*
 * Edits the five modem strings and the DTR flag, from three sources: typing, a modem out of the
 * list file, and the rows of standard values. Choosing a modem writes to the settings and redraws
 * the fields from them, while a standard row changes the fields alone, which confirm then copies
 * to the settings. The five strings keep one order throughout, in the item numbers, the row cells,
 * setting_string and the list file's fields, so a single index serves them all. The list file is
 * opened at Init and closed at Destroy.
 */
#include "session/modem_dialog.h"

#include <memory>
#include <vector>

#include "db/dbf.h"
#include "db/dbf_index.h"
#include "session/account_settings.h"
#include "ui/code_pages.h"
#include "ui/dialog_helpers.h"

namespace zeti {

// Umlauts are written as Windows character codes. The literal with \xfc is split because the "c"
// after it is a hexadecimal digit and would become part of the escape.
const ModemStandardRow kModemStandardValues[kModemStandardRows] = {
    {"Alter Modem (ohne MNP + V.42)",
     {"\"AT\",CR,0,\"ATZ\",CR", "0,\"ATB0\",CR", "?\"ATDP\"", "?CR", "0,\"+++\",0,\"ATH0\",CR"}},
    {"\xc4lterer Modem (ohne MNP + V.42)",
     {"\"ATZ\",CR", "0,\"ATB0\",CR", "?\"ATDP\"", "?CR", "0,\"+++\",0,\"ATH0\",CR"}},
    {"Neuerer Modem (mit MNP)", {"\"AT&F\",CR", "\"AT\\N0\",CR", "?\"ATDP\"", "?CR", "-"}},
    {"Neuer Modem (mit MNP + V.42) #1",
     {"\"AT&F\",CR", "\"AT\\N0%C0\",CR", "?\"ATDP\"", "?CR", "-"}},
    {"Neuer Modem (mit MNP + V.42) #2", {"\"AT&F\",CR", "\"AT\\N1\",CR", "?\"ATDP\"", "?CR", "-"}},
    {"Modem nur zur\xfc"
     "cksetzen",
     {"\"ATZ\",CR", "-", "?\"ATDP\"", "?CR", "-"}},
    {"Pulswahl Hauptanschlu\xdf", {"", "-X3", "\"ATDP\"", "", ""}},
    {"Pulswahl Nebenstelle", {"", "+X3", "\"ATDP0W\"", "", ""}},
    {"Tonwahl Hauptanschlu\xdf", {"", "-X3", "\"ATDT\"", "", ""}},
    {"Tonwahl Nebenstelle", {"", "+X3", "\"ATDT0W\"", "", ""}},
    {"Auflegen mit Hardware", {"", "+&D2", "", "", "-"}},
    {"Auflegen mit Abwahlsequenz", {"", "-&D2", "", "", "0,\"+++\",0,\"ATH0\",CR"}},
};

// Example: "+X3" on the field "ATZ",CR finds the last double quote behind the Z and gives
// "ATZX3",CR; "-X3" on that result gives "ATZ",CR again.
std::string modem_apply_cell(const std::string& field, std::string_view cell) {
  if (cell.empty()) return field;
  const std::string rest(cell.substr(1));
  std::string out;
  switch (cell[0]) {
    case '?': out = field.empty() ? rest : field; break;
    case '+': {
      // Applying the same row twice therefore does not add the text twice.
      if (field.find(rest) != std::string::npos) return field;
      if (field.empty()) {
        // An empty field has no command to extend, so a complete one is built: "+&D2" gives
        // "AT&D2",CR.
        out = "\"AT" + rest + "\",CR";
        break;
      }
      const size_t quote = field.rfind('"');
      // Without a double quote there is no AT command to insert into, and the field stays.
      if (quote == std::string::npos) return field;
      out = field;
      out.insert(quote, rest);
      break;
    }
    case '-': {
      if (rest.empty()) return "";
      out = field;
      const size_t at = out.find(rest);
      if (at != std::string::npos) out.erase(at, rest.size());
      break;
    }
    default: out = std::string(cell); break;
  }
  // The limit applies to the finished text: one of 39 characters is taken, one of 40 leaves the
  // old field.
  return out.size() > kModemFieldMax ? field : out;
}

namespace {

// The order must match the cells of ModemStandardRow and the array in setting_string.
constexpr int kStringFields[5] = {kModemInit1, kModemInit2, kModemDialPrefix, kModemDialSuffix,
                                  kModemHangUp};

// The list file is open only while the dialog is.
struct ModemDialogState {
  // Not owned; the settings must outlive the dialog procedure.
  ModemSettings* settings = nullptr;
  std::string list_path;
  DbfErrors errors;
  Dbf list;
  std::vector<uint32_t> records;  // the record of each item: the active ones in order
};

using ModemString = char[sizeof ModemSettings::init1];

// Returns the array itself, not a pointer, so its size stays part of the type. This needs all five
// strings to be declared with the same length as init1.
ModemString& setting_string(ModemSettings& s, int index) {
  ModemString* const strings[5] = {&s.init1, &s.init2, &s.dialprefix, &s.dialsuffix, &s.hangup};
  return *strings[index];
}

void show_settings(Dialog& dlg, ModemSettings& s) {
  dlg.set_item_text_raw(kModemName, s.name);
  for (int i = 0; i < 5; ++i) dlg.set_item_text_raw(kStringFields[i], setting_string(s, i));
  set_check(dlg, kModemHangUpDtr, s.hangupdtr ? 1 : 0);
}

void open_dialog(ModemDialogState& st, Dialog& dlg) {
  st.list = dbf_open(st.errors, st.list_path, 1);
  // If the list file did not open, the rest still works: the list of modems stays empty, and the
  // fields and standard values can be used.
  if (st.list) dbf_use_index(st.list, 0, false);
  for (const ModemStandardRow& row : kModemStandardValues)
    dlg.list_add(kModemStandardList, row.name);
  // The items show the names in the dialog's character set, one per active record
  // in record order; deleted records are left out.
  const uint32_t count = st.list ? dbf_record_count(st.list) : 0;
  for (uint32_t r = 0; r < count && st.list; ++r) {
    dbf_goto(st.list, r);
    if (!dbf_active(st.list)) continue;
    // Item and record numbers part after a deleted record: with records 0 to 2 and record 1
    // deleted, this holds 0 and 2, so item 1 leads to record 2.
    st.records.push_back(r);
    dlg.list_add(kModemName, dos_to_windows(dbf_get_field(st.list, 0)));
  }
  // Enabled again once a row of the standard values is selected.
  dlg.enable(kModemStandardApply, false);
  dlg.edit_limit(kModemName, sizeof st.settings->name - 1);
  for (int item : kStringFields) dlg.edit_limit(item, int(kModemFieldMax));
  show_settings(dlg, *st.settings);
}

// The modem's strings become the settings at once, even if the dialog is cancelled.
void choose_modem(ModemDialogState& st, Dialog& dlg) {
  const int item = dlg.list_selection(kModemName);
  // A negative item means that nothing is selected.
  if (item < 0 || size_t(item) >= st.records.size() || !st.list) return;
  dbf_goto(st.list, st.records[size_t(item)]);
  if (!st.list) return;
  ModemSettings& s = *st.settings;
  set_text_setting(s.name, dos_to_windows(dbf_get_field(st.list, 0)));
  // String i comes from field i + 2: Init 1 from field 2, up to the hang-up string from field 6.
  // Field 1 is not read.
  for (int i = 0; i < 5; ++i)
    set_text_setting(setting_string(s, i), dbf_get_field(st.list, unsigned(i) + 2));
  // This redraws the DTR box too. The list has no value for it, so a tick not yet confirmed goes
  // back to what the settings hold.
  show_settings(dlg, s);
}

// Only the dialog's fields change; the settings follow on "Ok!".
void apply_standard_row(Dialog& dlg) {
  const int row = dlg.list_selection(kModemStandardList);
  if (row < 0 || row >= kModemStandardRows) return;
  for (int i = 0; i < 5; ++i) {
    const char* cell = kModemStandardValues[row].cells[i];
    // An empty cell skips the DTR box as well, so a row about dialling does not touch the way of
    // hanging up.
    if (!*cell) continue;
    const int item = kStringFields[i];
    dlg.set_item_text_raw(item, modem_apply_cell(dlg.item_text(item), cell));
    // The box follows the text: the "-" of "Auflegen mit Hardware" empties the string and ticks
    // it, the escape sequence of the next row fills the string and clears it.
    if (item == kModemHangUp) set_check(dlg, kModemHangUpDtr, dlg.item_text(item).empty());
  }
}

void confirm(ModemDialogState& st, Dialog& dlg) {
  ModemSettings& s = *st.settings;
  set_text_setting(s.name, dlg.item_text(kModemName));
  for (int i = 0; i < 5; ++i)
    set_text_setting(setting_string(s, i), dlg.item_text(kStringFields[i]));
  s.hangupdtr = get_check(dlg, kModemHangUpDtr) ? 1 : 0;
  dlg.end(kIdOk);
}

bool modem_dialog_event(ModemDialogState& st, Dialog& dlg, const DialogEvent& e) {
  switch (e.kind) {
    case DialogEvent::Init: open_dialog(st, dlg); return true;
    case DialogEvent::Destroy:
      if (st.list) dbf_close(st.list);
      return true;
    case DialogEvent::Command: break;
    default: return false;
  }
  switch (e.item) {
    case kModemName:
      if (e.notification == kNotifyListSelChange) choose_modem(st, dlg);
      return true;
    case kModemStandardList:
      if (e.notification == kNotifyListSelChange) dlg.enable(kModemStandardApply, true);
      if (e.notification == kNotifyListDblClick) apply_standard_row(dlg);
      return true;
    case kModemStandardApply:
      if (e.notification == kNotifyClicked) apply_standard_row(dlg);
      return true;
    case kIdOk:
      if (e.notification == kNotifyClicked) confirm(st, dlg);
      return true;
    case kIdCancel:
      if (e.notification == kNotifyClicked) dlg.end(0);
      return true;
    default: return false;
  }
}

}  // namespace

DialogProc modem_dialog_proc(ModemSettings& settings, std::string list_path) {
  // The returned procedure shares ownership of the state, which so lives as long as any copy of
  // it.
  auto st = std::make_shared<ModemDialogState>();
  st->settings = &settings;
  st->list_path = std::move(list_path);
  return [st](Dialog& dlg, const DialogEvent& e) { return modem_dialog_event(*st, dlg, e); };
}

int modem_dialog_run(DialogHost& host, const ResourceFile& resources, ModemSettings& settings,
                     const std::string& list_path) {
  return dialog_run(host, resources, kModemDialog, modem_dialog_proc(settings, list_path));
}

}  // namespace zeti
