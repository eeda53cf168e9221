/*
 * Makes the event handler of a dialog that edits a host name and a port. At Init it copies the
 * settings into the two fields; after that it answers only clicks on OK and Cancel. OK checks both
 * texts before it stores either, so a rejected entry leaves the settings unchanged and the dialog
 * open with the focus on the bad field. The handler keeps references to the settings and to the
 * message box host, so both must outlive it.
 */
#include "transport/tcp_dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace zeti {

namespace {

constexpr const char* kCaption = "TCP/IP Verbindung";

// A host name or address: letters, digits, '.', '-', ':' (IPv6) and '_'.
bool valid_host(const std::string& host) {
  // A name as long as the array is refused too, because the terminating zero needs the last place.
  if (host.empty() || host.size() >= sizeof TcpSettings{}.host) return false;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// 1 to 65535, digits only; 0 when the text is no such number.
unsigned parse_port(const std::string& text) {
  // Five digits give at most 99999, so the sum cannot overflow. "00080" gives 80; "70000" passes
  // the loop and is turned into 0 by the range check at the end.
  if (text.empty() || text.size() > 5) return 0;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + unsigned(c - '0');
  }
  return value <= 65535 ? value : 0;
}

}  // namespace

DialogProc tcp_dialog_proc(DialogHost& boxes, TcpSettings& settings) {
  return [&boxes, &settings](Dialog& dlg, const DialogEvent& e) {
    if (e.kind == DialogEvent::Init) {
      dlg.edit_limit(kTcpDialogHost, sizeof settings.host - 1);
      dlg.edit_limit(kTcpDialogPort, 5);
      dlg.set_item_text_raw(kTcpDialogHost, settings.host);
      dlg.set_item_text_raw(kTcpDialogPort, std::to_string(settings.port));
      dlg.focus(kTcpDialogHost);
      return true;
    }
    if (e.kind != DialogEvent::Command || e.notification != kNotifyClicked) return false;
    if (e.item == kIdCancel) {
      dlg.end(kIdCancel);
      return true;
    }
    if (e.item != kIdOk) return false;
    const std::string host = dlg.item_text(kTcpDialogHost);
    const unsigned port = parse_port(dlg.item_text(kTcpDialogPort));
    const MessageBoxStyle error{MessageBoxButtons::Ok, MessageBoxIcon::Error, 0};
    if (!valid_host(host)) {
      boxes.message_box("Ung\xfcltiger Rechnername!", kCaption, error);
      dlg.focus(kTcpDialogHost);
      return true;
    }
    if (port == 0) {
      boxes.message_box("Die Portnummer mu\xdf zwischen 1 und 65535 liegen!", kCaption, error);
      dlg.focus(kTcpDialogPort);
      return true;
    }
    // The length was checked by valid_host, so nothing is cut off here.
    std::strncpy(settings.host, host.c_str(), sizeof settings.host - 1);
    settings.host[sizeof settings.host - 1] = 0;
    settings.port = static_cast<uint16_t>(port);
    dlg.end(kIdOk);
    return true;
  };
}

}  // namespace zeti
