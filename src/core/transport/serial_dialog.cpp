/*
 * Builds the procedure that moves serial settings into a dialog and back. Init fills the controls
 * from the settings, and the standard button only changes controls. The settings are written on Ok
 * alone, after the device name has passed its check, so a refused name or a cancel leaves them as
 * they were.
 */
#include "transport/serial_dialog.h"

#include <cstring>

#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

// In these tables the position of an id is the value stored, so the order matters; ports alone are
// stored one higher, 10802 being port 2.
constexpr int kPorts[] = {10801, 10802, 10803, 10804};
constexpr int kBauds[] = {10805, 10806, 10807, 10808, 10809, 10810, 10811, 10812};
// Ids are out of sequence because they follow the parity values.
constexpr int kParities[] = {10820, 10819, 10821, 10818};
constexpr int kDataBits[] = {10814, 10815, 10816, 10817};
constexpr int kStopBits[] = {10822, 10823, 10824};

void show_line(Dialog& dlg, uint8_t baud, uint8_t parity, uint8_t data, uint8_t stop) {
  set_radio_group(dlg, baud, kBauds);
  set_radio_group(dlg, parity, kParities);
  set_radio_group(dlg, data, kDataBits);
  set_radio_group(dlg, stop, kStopBits);
}

// Blanks around the name are no part of it.
std::string trimmed(const std::string& text) {
  // " /dev/ttyS0 " has its first non-blank at 1 and its last at 10, which gives 10 characters. A
  // text of blanks alone becomes empty.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

DialogProc serial_dialog_proc(DialogHost& boxes, SerialSettings& settings,
                              std::vector<std::string> devices) {
  // The host and the settings are held by reference and must outlive the returned procedure; the
  // device list is a copy.
  return [&boxes, &settings, devices](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      set_radio_group(dlg, settings.port - 1, kPorts);
      show_line(dlg, settings.baud, settings.parity, settings.data, settings.stop);
      for (const std::string& d : devices) dlg.list_add(kSerialDialogDevice, d);
      dlg.edit_limit(kSerialDialogDevice, sizeof settings.device - 1);
      dlg.set_item_text_raw(kSerialDialogDevice, settings.device);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    switch (e.item) {
      // Index 3 is eight data bits and index 0 one stop bit; port and device stay as chosen.
      case kSerialDialogStandard: show_line(dlg, kBaud2400, kParityNone, 3, 0); return true;
      case kIdCancel: dlg.end(kIdCancel); return true;
      case kIdOk: break;
      default: return false;
    }
    const std::string device = trimmed(dlg.item_text(kSerialDialogDevice));
    // An empty name passes, since the port then names the device.
    if (device.size() >= sizeof settings.device || (!device.empty() && device[0] != '/')) {
      boxes.message_box(
          "Ung\xfcltiger Ger\xe4tename! Bitte den vollen Pfad angeben, z.B. /dev/ttyUSB0.",
          "Serielle Schnittstelle", {MessageBoxButtons::Ok, MessageBoxIcon::Error, 0});
      dlg.focus(kSerialDialogDevice);
      return true;
    }
    settings.port = static_cast<int8_t>(get_radio_group(dlg, kPorts) + 1);
    settings.baud = static_cast<uint8_t>(get_radio_group(dlg, kBauds));
    settings.parity = static_cast<uint8_t>(get_radio_group(dlg, kParities));
    settings.data = static_cast<uint8_t>(get_radio_group(dlg, kDataBits));
    settings.stop = static_cast<uint8_t>(get_radio_group(dlg, kStopBits));
    std::strncpy(settings.device, device.c_str(), sizeof settings.device - 1);
    settings.device[sizeof settings.device - 1] = 0;
    dlg.end(kIdOk);
    return true;
  };
}

}  // namespace zeti
