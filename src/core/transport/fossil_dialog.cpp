/*
 * Runs the FOSSIL settings dialog on the live settings and the live driver. Init fills the radio
 * groups from the settings and calls refresh, which closes the driver, searches the port again and
 * shows the result. A port click stores the port and refreshes at once, while the other groups are
 * read back only on Ok. Opening the dialog therefore ends an open FOSSIL line.
 */
#include "transport/fossil_dialog.h"

#include "config/text_helpers.h"
#include "transport/transport.h"
#include "ui/dialog_helpers.h"

namespace zeti {

namespace {

// In these tables the position of a control is the value kept in the settings, so the order
// matters more than the ids. Item 11503 at index 2 stands for port 2.
constexpr int kPorts[] = {11501, 11502, 11503, 11504, 11505, 11506, 11507, 11508};
constexpr int kBauds[] = {11509, 11510, 11511, 11512, 11513, 11514, 11515, 11516};
// Not in id order: the index has to match the parity values that fossil_line_byte tests.
constexpr int kParities[] = {11529, 11528, 11530, 11527};
constexpr int kDataBits[] = {11519, 11520, 11521, 11522};
constexpr int kStopBits[] = {11532, 11533, 11534};
// The fields blanked when no driver answers. The identification is left out because it then shows
// the failure text.
constexpr int kInformation[] = {kFossilDialogRelease, kFossilDialogVersion, kFossilDialogTransmit,
                                kFossilDialogReceive, kFossilDialogBaud};

// The driver released and looked for again on the port in the settings.
void refresh(Dialog& dlg, Transport& t) {
  // Closing first makes the search run with the port marked closed, so the search releases the
  // port again when it is done.
  kFossilDriver.close(t, &t.fossil);
  // No host is passed, so a failure opens no message box.
  const bool found = fossil_search(t, t.fossil, nullptr);
  if (found) {
    const FossilInfo info = fossil_info(t.fossil);
    dlg.set_item_text_raw(kFossilDialogIdentification, info.identification);
    set_item_text(dlg, kFossilDialogRelease, "%d", info.fossil_revision);
    // The revision is one number with two decimals: 123 shows as 1.23.
    set_item_text(dlg, kFossilDialogVersion, "%d.%2d", info.driver_revision / 100,
                  info.driver_revision % 100);
    dlg.set_item_text_raw(kFossilDialogTransmit, format_grouped(info.transmit_size));
    dlg.set_item_text_raw(kFossilDialogReceive, format_grouped(info.receive_size));
    dlg.set_item_text_raw(kFossilDialogBaud, fossil_baud_name(info.line_parameters));
  } else {
    dlg.set_item_text_raw(kFossilDialogIdentification, "Kein Fossiltreiber gefunden!");
    for (int item : kInformation) dlg.set_item_text_raw(item, "");
  }
  t.open_error.clear();  // the dialog shows the outcome itself
  // The search can fail on its buffer before it resets the extension flag, so the flag counts only
  // after a success.
  const bool extension = found && t.fossil.extension;
  // A driver with the extension forces the box on and locks it; otherwise the stored setting is
  // shown and can be changed.
  set_check(dlg, kFossilDialogIsdn, extension ? 1 : t.settings.fossil.isdn);
  dlg.enable(kFossilDialogIsdn, !extension);
}

}  // namespace

DialogProc fossil_dialog_proc(Transport& t) {
  // The procedure holds t by reference, so the transport must outlive the dialog.
  return [&t](Dialog& dlg, const DialogEvent& e) {
    FossilSettings& s = t.settings.fossil;
    if (e.kind == DialogEvent::Init) {
      // The mask keeps the index within the eight port buttons.
      set_radio_group(dlg, s.port & 7, kPorts);
      set_radio_group(dlg, s.baud, kBauds);
      set_radio_group(dlg, s.parity, kParities);
      set_radio_group(dlg, s.data, kDataBits);
      set_radio_group(dlg, s.stop, kStopBits);
      refresh(dlg, t);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    for (int port = 0; port < 8; ++port) {
      if (e.item == kPorts[port]) {
        // Must come before refresh, because the search takes its port from the settings.
        s.port = static_cast<uint8_t>(port);
        refresh(dlg, t);
        return true;
      }
    }
    switch (e.item) {
      // Changes only the checked buttons; the settings follow on Ok.
      case kFossilDialogStandard:
        if (!s.isdn) set_radio_group(dlg, kBaud2400, kBauds);
        set_radio_group(dlg, kParityNone, kParities);
        set_radio_group(dlg, 3, kDataBits);
        set_radio_group(dlg, 0, kStopBits);
        return true;
      case kIdOk:
        // The port is not read here because its click has already stored it.
        s.baud = static_cast<uint8_t>(get_radio_group(dlg, kBauds));
        s.parity = static_cast<uint8_t>(get_radio_group(dlg, kParities));
        s.data = static_cast<uint8_t>(get_radio_group(dlg, kDataBits));
        s.stop = static_cast<uint8_t>(get_radio_group(dlg, kStopBits));
        s.isdn = static_cast<uint8_t>(get_check(dlg, kFossilDialogIsdn));
        dlg.end(kIdOk);
        return true;
      case kIdCancel: dlg.end(kIdCancel); return true;
      default: return false;
    }
  };
}

}  // namespace zeti
