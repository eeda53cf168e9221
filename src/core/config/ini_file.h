// The settings file as the engine sees it: an open file read line by line, and the
// text of a file being written. Lines are bytes in the Windows character set.
//
// Line syntax when reading: a line ends at its first CR or LF; a LF right after the CR
// (or a CR right after the LF) belongs to the same line end. A line holds at most 255
// characters; a longer one is read as several lines of 255. A zero byte ends the
// line's content (the rest of that line is dropped). read_setting_line then turns
// a-z into upper case, except inside double or single quotes, the character after a
// backslash, and everything from the first ";" outside quotes on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zeti {

constexpr size_t kIniLineMax = 255;

// An open settings file for reading: its bytes and the read position.
struct IniFile {
  std::string data;
  size_t pos = 0;
};

// A settings file being written: the text written so far.
struct IniOutput {
  std::string text;
};

// Reads the whole file; nothing when it cannot be opened or read.
std::optional<IniFile> ini_open(const std::string& path);
IniFile ini_from_bytes(std::string_view bytes);

// Reads at most `capacity` bytes, cuts them at the line end and leaves the position
// after the line end. False at the end of the file.
bool read_text_line(IniFile& file, std::string& line, size_t capacity = kIniLineMax);

// read_text_line plus the upper-casing. Returns 0 at the end of the file, otherwise
// the line's length plus one (so an empty line is not the end).
size_t read_setting_line(IniFile& file, std::string& line);

// The upper-casing of read_setting_line, in place.
void uppercase_setting_line(std::string& line);

}  // namespace zeti
