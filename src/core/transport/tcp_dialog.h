// The settings dialog of the TCP/IP driver (template 140): the videotex server's host
// name (14001, HOST) and port (14002, PORT).
#pragma once

#include "platform/dialog_host.h"
#include "transport/transport_settings.h"

namespace zeti {

constexpr int kTcpDialog = 140;
constexpr int kTcpDialogHost = 14001;
constexpr int kTcpDialogPort = 14002;

// The dialog procedure: fills the fields from `settings` and, on "Ok!", checks them
// (a message box of `host` names a bad field) and writes them back; the dialog ends
// with kIdOk only then.
DialogProc tcp_dialog_proc(DialogHost& host, TcpSettings& settings);

}  // namespace zeti
