// A file dialog's question and the user's answer, as the core asks it of the front end
// (the viewer's window and the dialog host both offer one).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zeti {

// The title, the filters (name and patterns separated by ';'), the folder, the file
// name and the filter (from 1) it starts with. A save dialog appends `default_suffix`
// to a name typed without one.
struct FileRequest {
  bool save = false;
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;
  std::string directory, name;
  int filter = 1;
  std::string default_suffix;
  // The caller asks before it replaces a file that exists, so the dialog does not.
  bool caller_asks_overwrite = false;
};

// The user's choice: the folder, the file name in it and the filter (from 1).
struct FileChoice {
  std::string directory, name;
  int filter = 1;
};

}  // namespace zeti
