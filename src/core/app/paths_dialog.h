// "Pfadnamen" (dialog 142): the folders the program keeps its files in. Each field
// holds a setting's text (".\\" is the Zeti home); confirmed, every folder is created
// when missing and the texts are taken, each ending in a backslash.
#pragma once

#include <string>

#include "platform/dialog_host.h"

namespace zeti {

constexpr int kPathsDialog = 142;
enum : int {
  kPathsPages = 14201,   // saved pages and texts (PFADE SEITEN)
  kPathsLogs = 14202,    // session recordings (PFADE PROTOKOLLE)
  kPathsMacros = 14203,  // macros (MAKRO PATH)
  kPathsFif = 14204,     // downloads in the File-Interchange-Format (FIF PATH)
  kPathsTsw = 14205,     // Telesoftware (TSW PATH)
};

// The five settings' texts, 127 characters each, in the order of the fields.
struct PathTexts {
  char* texts[5];
};

// The procedure; `home` resolves the texts to create the folders.
DialogProc paths_dialog_proc(DialogHost& boxes, const std::string& home, PathTexts paths);

}  // namespace zeti
