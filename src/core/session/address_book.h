// The address book "Adress-Datenbank" (template 104): a viewer of the address
// database, sixteen text fields per person in the DOS character set. The user picks
// the sort field, browses the sorted entries, finds one by typing the beginning of
// its sort field and sees all its fields. Nothing typed into the fields is stored;
// a missing database is created empty when the user says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "download/resource_file.h"
#include "platform/dialog_host.h"
#include "session/address_book_settings.h"

namespace zeti {

enum : int {
  kAddressDialog = 104,
  kAddressCount = 10404,      // "%u Einträge"
  kAddressRebuild = 10408,    // "Index neu bilden"
  kAddressSortField = 10409,  // "Index auf Feld"
  kAddressEntries = 10414,    // the sort field's text and the list of entries
  kAddressPosition = 10418,   // "position [record]"
};

constexpr int kAddressFieldCount = 16;
// The item of each field, in field order.
extern const int kAddressFieldItems[kAddressFieldCount];
// The field descriptions the database is created with (record length 300).
const std::vector<std::string>& address_book_fields();

// Runs the dialog; `path` is DBFFILENAME resolved. The result is always 0. With
// `index_step`, an index that must be built is built in shares under the window
// "Kleine Pause": the step is set here and the caller's timer calls it until it
// answers false; the dialog ignores its controls meanwhile. Without, it is built at once.
int address_book_run(DialogHost& host, const ResourceFile& resources, AddressBookSettings& settings,
                     const std::string& path,
                     std::function<bool(uint32_t now_ms)>* index_step = nullptr);

}  // namespace zeti
