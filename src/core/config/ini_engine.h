// The settings engine: reads and writes one section through its SettingTable and
// knows no module. The file syntax:
//   - an empty line, or a line whose first character is ";", is skipped;
//   - "[NAME..." heads section NAME: only the name's length is compared, so
//     "[TOOLBARX]" heads TOOLBAR;
//   - KEY=VALUE: blanks and tabs before the key and after the "=" are skipped; the key
//     keeps trailing blanks (so "KEY =" matches no key); keys over 31 characters are
//     ignored; when a key occurs twice the later line wins;
//   - a section ends at the next "[" line, the end of the file, or the first other
//     line without "=".
// Every section is searched from the start of the file; of a repeated section only
// the first is read.
#pragma once

#include <string>
#include <string_view>

#include "config/ini_file.h"
#include "config/setting_table.h"

namespace zeti {

// The longest line write_section makes: a key of kSettingKeyMax characters and a
// quoted text of the largest size a descriptor can give (127), every byte written as
// a four-character escape. The reader takes lines of this length whole, so whatever
// the program holds reads back as it was written.
constexpr size_t kSettingLineMax = kSettingKeyMax + 1 + 2 + 4 * 127 + 2;
static_assert(kSettingLineMax <= kIniLineMax);

// False when no file is open (file is null); otherwise true, also when the section
// is missing (then nothing changes).
bool read_section(SettingTable table, IniFile* file);

// Appends the section's lines and one empty line. False when no file is open.
bool write_section(SettingTable table, IniOutput* out);

// Applies one value to the descriptor's variable by its kind.
void parse_setting(const SettingDescriptor& descriptor, std::string_view value);

// The descriptor's line with its CR LF: "[NAME]" for the section record, "KEY=VALUE"
// for a key; empty for an unknown kind.
std::string format_setting(const SettingDescriptor& descriptor);

// Seeks to the start and reads up to the header of `name`; true when found, the file
// then stands on the line after it.
bool find_section(IniFile& file, std::string_view name);

// The next key line of the current section. False at the end of the file or at a
// line beginning with "["; otherwise whether the line contains "=".
bool next_setting(IniFile& file, std::string& key, std::string& value);

// Splits `text` at the first `separator`: blanks and tabs before the key and after
// the separator are skipped. Without a separator the key is the whole rest and the
// result is false. `value` may be null.
bool split_at(std::string_view text, char separator, std::string* key, std::string* value);

}  // namespace zeti
