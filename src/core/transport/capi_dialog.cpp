/*
 * Moves the ISDN settings into the dialog's controls and back. The procedure fills the controls on
 * Init from the settings and the identity taken beforehand; after that the controls hold the
 * working copy, and the settings change only when OK passes the checks in `store`. Tables tie
 * controls to ranges and mask bits, and a list entry's position gives the protocol or service
 * number.
 */
#include "transport/capi_dialog.h"

#include <cstdio>

#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

// The position gives the stored value, not the number in the text: entry 0 is value 1. Reordering
// the entries or leaving one out would change what the settings mean; the same holds for the two
// lists below.
constexpr const char* kB2Protocols[] = {
    " 1: X75 SLP",  " 2: HDLC transparent", " 3: Bittransparent",
    " 4: SNA SDLC", " 5: X75 BTX",          " 6: FAX",
    " 7: LAPD",     " 8: V110 transparent", " 9: V110 SDLC",
    "10: V110 X75",
};
constexpr const char* kB3Protocols[] = {" 1: T70NL", " 2: ISO 8208", " 3: T90", " 4: transparent",
                                        " 5: T30"};
constexpr const char* kServices[] = {
    " 1: Telefonie",
    " 2: a-b Dienste",
    " 3: X.21",
    " 4: Fax Gruppe 4",
    " 5: Bildschirmtext",
    " 6: nicht definiert",
    (" 7: Daten\xfc"  // the literal ends so that "b" is not taken into the escape
     "bertragung 64k"),
    " 8: X.25",
    " 9: Teletext 64k",
    "10: Mixed-Mode",
    "11: nicht definiert",
    "12: Temex",
    "13: nicht definiert",
    "14: Grafik-Telefonie",
    "15: Bildschirmtext neu",
    "16: Video-Telefonie",
};

// `show` and `store` both walk this table. The mask is rebuilt from zero on OK, so a bit without a
// check box here is cleared.
struct MaskBox {
  int item;
  uint8_t bit;
};
constexpr MaskBox kMaskBoxes[] = {
    {kCapiDialogCharging, kCapiMaskCharging}, {kCapiDialogDate, kCapiMaskDate},
    {kCapiDialogDisplay, kCapiMaskDisplay},   {kCapiDialogUserToUser, kCapiMaskUserToUser},
    {kCapiDialogCause, kCapiMaskCause},       {kCapiDialogState, kCapiMaskState},
};

// A number field and the range the settings take.
struct NumberField {
  int item;
  unsigned min, max;
};
// `store` picks the parsed values by their index in this table, so its order and the assignments
// there must change together. The upper limits also keep the values within the 8-bit and 16-bit
// settings they are cast to.
constexpr NumberField kNumberFields[] = {
    {kCapiDialogController, 0, 255}, {kCapiDialogBChannel, 0, 255}, {kCapiDialogConnections, 1, 2},
    {kCapiDialogMessages, 1, 255},   {kCapiDialogBlocks, 1, 255},   {kCapiDialogLength, 130, 2048},
    {kCapiDialogServiceAdd, 0, 255},
};

template <size_t N>
void fill_list(Dialog& dlg, int item, const char* const (&entries)[N], unsigned value) {
  // Entries are appended, so this belongs to Init; a second call would list them twice.
  for (const char* e : entries) dlg.list_add(item, e);
  // Entry n stands for the value n.
  dlg.list_select(item, value >= 1 && value <= N ? static_cast<int>(value - 1) : -1);
}

unsigned list_value(const Dialog& dlg, int item, unsigned unchanged) {
  // With nothing selected the old value is kept. A B2 protocol of 12, for example, matches no
  // entry, shows no selection and is still 12 after OK.
  const int selected = dlg.list_selection(item);
  return selected < 0 ? unchanged : static_cast<unsigned>(selected + 1);
}

// Digits only, at most 5 of them; -1 otherwise.
long parse_number(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  // Spaces around the number are ignored, spaces inside it are not. The difference is one less
  // than the count of characters, so five pass and six give -1; an empty field gives -1 too.
  if (first == std::string::npos || last - first >= 5) return -1;
  long v = 0;
  for (size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// Messages come before connections here, the other way round than in `kNumberFields`; all five
// arguments are plain numbers, so the compiler won't notice a swap.
void show_numbers(Dialog& dlg, unsigned messages, unsigned connections, unsigned blocks,
                  unsigned length, unsigned service_add) {
  set_item_text(dlg, kCapiDialogMessages, "%u", messages);
  set_item_text(dlg, kCapiDialogConnections, "%u", connections);
  set_item_text(dlg, kCapiDialogBlocks, "%u", blocks);
  set_item_text(dlg, kCapiDialogLength, "%u", length);
  set_item_text(dlg, kCapiDialogServiceAdd, "%u", service_add);
}

void show(Dialog& dlg, const IsdnCapiSettings& s, const CapiIdentity& id) {
  if (id.installed) {
    dlg.set_item_text_raw(kCapiDialogManufacturer, id.manufacturer);
    dlg.set_item_text_raw(kCapiDialogVersion, id.version);
    dlg.set_item_text_raw(kCapiDialogSerial, id.serial_number);
  } else {
    // Without a CAPI the message takes the manufacturer's place, and the version and serial number
    // fields are left as they are.
    dlg.set_item_text_raw(kCapiDialogManufacturer, "Keine ISDN-CAPI gefunden!");
  }
  set_item_text(dlg, kCapiDialogController, "%u", unsigned{s.controller});
  set_item_text(dlg, kCapiDialogBChannel, "%u", unsigned{s.b_channel});
  show_numbers(dlg, s.messages, s.b3connections, s.b3datablocks, s.b3datalength, s.serviceadd);
  fill_list(dlg, kCapiDialogB2, kB2Protocols, s.b2protocol);
  fill_list(dlg, kCapiDialogB3, kB3Protocols, s.b3protocol);
  fill_list(dlg, kCapiDialogService, kServices, s.service);
  // The setting holds the digit as a character, so '3' is stored as 0x33 and not as 3. The added
  // zero makes it a text.
  const char eaz[2] = {static_cast<char>(s.source_eaz), 0};
  dlg.edit_limit(kCapiDialogEaz, 1);
  dlg.set_item_text_raw(kCapiDialogEaz, eaz);
  for (const MaskBox& b : kMaskBoxes) set_check(dlg, b.item, (s.info_mask & b.bit) ? 1 : 0);
}

void standard(Dialog& dlg) {
  // List indexes are one below the values: 5 - 1 selects " 5: X75 BTX". Only controls change here,
  // so Cancel still drops the standard values. Controller, B channel, EAZ and the check boxes keep
  // what the user entered.
  dlg.list_select(kCapiDialogB2, 5 - 1);
  dlg.list_select(kCapiDialogB3, 1 - 1);
  dlg.list_select(kCapiDialogService, 5 - 1);
  show_numbers(dlg, 32, 1, 7, 130, 0);
}

// Every field checked, then all stored; false (with the message shown) on a bad one.
bool store(DialogHost& boxes, Dialog& dlg, IsdnCapiSettings& s) {
  long values[std::size(kNumberFields)];
  for (size_t i = 0; i < std::size(kNumberFields); ++i) {
    const NumberField& f = kNumberFields[i];
    values[i] = parse_number(dlg.item_text(f.item));
    // The -1 of an unreadable text lies below every minimum, 0 included, so this one test catches
    // both bad digits and a number out of range.
    if (values[i] < long(f.min) || values[i] > long(f.max)) {
      char text[96];
      std::snprintf(text, sizeof text, "Bitte eine Zahl von %u bis %u eingeben!", f.min, f.max);
      boxes.message_box(text, "COMMON-ISDN-API", {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
      // The focus goes to the first bad field. Nothing has been stored yet, so the settings are
      // still the old ones.
      dlg.focus(f.item);
      return false;
    }
  }
  const std::string eaz = dlg.item_text(kCapiDialogEaz);
  // Exactly one character is taken; unlike in the number fields, a space beside the digit is
  // refused.
  if (eaz.size() != 1 || eaz[0] < '0' || eaz[0] > '9') {
    boxes.message_box("Die Source EAZ ist eine Ziffer von 0 bis 9!", "COMMON-ISDN-API",
                      {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
    dlg.focus(kCapiDialogEaz);
    return false;
  }
  s.controller = static_cast<uint8_t>(values[0]);
  s.b_channel = static_cast<uint8_t>(values[1]);
  s.b3connections = static_cast<uint16_t>(values[2]);
  s.messages = static_cast<uint16_t>(values[3]);
  s.b3datablocks = static_cast<uint16_t>(values[4]);
  s.b3datalength = static_cast<uint16_t>(values[5]);
  s.serviceadd = static_cast<uint8_t>(values[6]);
  s.source_eaz = static_cast<uint8_t>(eaz[0]);
  s.b2protocol = static_cast<uint8_t>(list_value(dlg, kCapiDialogB2, s.b2protocol));
  s.b3protocol = static_cast<uint8_t>(list_value(dlg, kCapiDialogB3, s.b3protocol));
  s.service = static_cast<uint8_t>(list_value(dlg, kCapiDialogService, s.service));
  uint8_t mask = 0;
  for (const MaskBox& b : kMaskBoxes)
    if (get_check(dlg, b.item)) mask |= b.bit;
  s.info_mask = mask;
  return true;
}

}  // namespace

CapiIdentity capi_identity(IsdnCapi& driver) {
  CapiIdentity id;
  // The texts are read after this call, so they show what the driver holds once it has been asked.
  // They are copied even if no CAPI was found, but `show` then leaves them out.
  id.installed = isdn_capi_identify(driver);
  id.manufacturer = driver.manufacturer;
  id.version = driver.version;
  id.serial_number = driver.serial_number;
  return id;
}

DialogProc capi_dialog_proc(DialogHost& boxes, IsdnCapiSettings& settings, CapiIdentity identity) {
  // `boxes` and `settings` are held by reference and must outlive the returned procedure. The
  // identity is a copy, so the dialog shows the state at the time it was made.
  return [&boxes, &settings, identity](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      show(dlg, settings, identity);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    switch (e.item) {
      case kCapiDialogStandard: standard(dlg); return true;
      case kIdCancel: dlg.end(kIdCancel); return true;
      case kIdOk:
        // After a failed check the dialog stays open, but the click still counts as handled.
        if (store(boxes, dlg, settings)) dlg.end(kIdOk);
        return true;
      default: return false;
    }
  };
}

}  // namespace zeti
