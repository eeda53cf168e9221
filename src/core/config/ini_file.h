// The settings file as the engine sees it: an open file read line by line, and the
// text of a file being written. Lines are bytes in the Windows character set.
//
// Line syntax when reading: a line ends at its first CR or LF; a LF right after the CR
// (or a CR right after the LF) belongs to the same line end. A line holds at most
// kIniLineMax characters, room for the longest line the engine writes (a key with a
// text of 127 bytes, each written as an escape); a longer one is read as several
// lines of kIniLineMax. A zero byte ends the
// line's content (the rest of that line is dropped). read_setting_line then turns
// a-z into upper case, except inside double or single quotes, the character after a
// backslash, and everything from the first ";" outside quotes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeti {

constexpr size_t kIniLineMax = 1023;

// A settings file is a few kilobytes; a larger one is not a settings file.
constexpr size_t kIniFileMax = size_t{16} << 20;

// An open settings file for reading: its bytes and the read position.
struct IniFile {
  std::string data;
  size_t pos = 0;
};

// A settings file being written: the text written so far.
struct IniOutput {
  std::string text;
};

// How reading a settings file went. Only Read and Missing leave nothing to keep: any
// other file holds something the program did not understand, and must not be
// replaced by what the program would write.
enum class IniStatus : uint8_t {
  Read,        // read completely
  Missing,     // there is no file
  Unreadable,  // it exists but could not be opened or read (permissions, I/O)
  NotAFile,    // a directory, FIFO, device or socket: refused, not read
  TooLarge,    // larger than kIniFileMax: not read
  Junk,        // read, but not a settings file (ini_looks_like_settings)
};

// The reason in German, for messages ("nicht lesbar", ...); empty for Read/Missing.
const char* ini_status_text(IniStatus status);

// Reads the whole file into `file` (a UTF-8 byte-order mark at its start is skipped);
// never Junk, that is for the caller to judge. A FIFO or device is never opened for
// reading, so nothing waits on it.
IniStatus ini_load(const std::string& path, IniFile& file);

// ini_load for callers that only need the content: nothing unless Read.
std::optional<IniFile> ini_open(const std::string& path);
// The bytes as a file, a UTF-8 byte-order mark at the start skipped.
IniFile ini_from_bytes(std::string_view bytes);

// False when the bytes hold control characters other than tab, CR and LF, or text
// without any section header: what no settings file holds.
bool ini_looks_like_settings(std::string_view bytes);

// Reads at most `capacity` bytes, cuts them at the line end and leaves the position
// after the line end. False at the end of the file.
bool read_text_line(IniFile& file, std::string& line, size_t capacity = kIniLineMax);

// read_text_line plus the upper-casing. Returns 0 at the end of the file, otherwise
// the line's length plus one (so an empty line is not the end).
size_t read_setting_line(IniFile& file, std::string& line);

// The upper-casing of read_setting_line, in place.
void uppercase_setting_line(std::string& line);

}  // namespace zeti
