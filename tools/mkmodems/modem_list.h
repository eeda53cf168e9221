// The modem list a new home gets: generic Hayes-compatible modems of the common
// speeds and ISDN terminal adapters, each with its command strings in the notation
// of the macro language's SEND (quoted texts, CR, 0 for a one-second pause).
#pragma once

#include <span>
#include <string>

namespace mkmodems {

struct ModemEntry {
  const char* name;  // code page 437, at most 40 characters
  const char* remark;
  const char* init1;
  const char* init2;
  const char* dialprefix;
  const char* dialsuffix;
  const char* hangup;
};

std::span<const ModemEntry> modem_list();

// The field descriptions of the file, in the order the program reads them: name,
// remark (not read), Init 1, Init 2, Anwahl, Zusatz, Auflegen.
std::span<const char* const> modem_fields();

// Writes the list to `path` with the program's dBASE writer; false with `error` set.
bool modem_list_write(const std::string& path, std::string& error);

}  // namespace mkmodems
