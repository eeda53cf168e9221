// The two built-in key tables of the German keyboard: CEPT mode (terminal mode 0)
// and ANSI mode (terminal mode 1). They are fixed data, never stored in the settings.
#pragma once

#include "ui/key_table.h"

namespace zeti {

// Zero-fills the table and fills it with the built-in assignments. False only when
// the built-in data does not read (a programming error the tests catch).
bool key_table_fill_cept(KeyTable& table);
// The CEPT table with the keys that differ in ANSI mode replaced whole.
bool key_table_fill_ansi(KeyTable& table);

}  // namespace zeti
