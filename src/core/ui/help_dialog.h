// The help window "Zeti Hilfe" (template 129): the program's guide, the file ZETI.DOC
// of the Zeti home, shown as it is in a read-only text field that fills the window
// above its two buttons. A missing file leaves the field empty; nothing is written.
#pragma once

#include <string>

#include "download/resource_file.h"
#include "platform/dialog_host.h"

namespace zeti {

enum : int {
  kHelpDialog = 129,
  kHelpText = 12704,
};

// The procedure of the window showing the file at `path` (opened at Init).
DialogProc help_dialog_proc(std::string path);
// Runs the window modally: 1 for "Ok!", 0 for "Abbruch" and the close box.
int help_dialog_run(DialogHost& host, const ResourceFile& resources, const std::string& path);

}  // namespace zeti
