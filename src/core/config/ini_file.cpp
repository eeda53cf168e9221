/*
 * Loads a settings file into memory and hands it out line by line. ini_load accepts only a regular
 * file of limited size and stores its bytes without the byte-order mark; read_text_line then cuts
 * a line at the IniFile's position and moves that position on, and read_setting_line adds the
 * upper-casing. The reading state is all in the IniFile, so a caller starts over by setting pos to
 * 0.
 */
#include "config/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zeti {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view without_mark(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  return bytes;
}

IniStatus read_all(int fd, std::string& data) {
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IniStatus::Unreadable;
    if (n == 0) return IniStatus::Read;
    data.append(buf, static_cast<size_t>(n));
    // Checked after each append, so at most one buffer beyond the limit is held.
    if (data.size() > kIniFileMax) return IniStatus::TooLarge;  // grew while being read
  }
}

}  // namespace

const char* ini_status_text(IniStatus status) {
  switch (status) {
    case IniStatus::Unreadable: return "nicht lesbar";
    // The escapes are bytes of the Windows character set, not UTF-8. A hex escape swallows all hex
    // digits after it, so the next character must not be one; the h here ends it.
    case IniStatus::NotAFile: return "keine gew\xf6hnliche Datei";
    case IniStatus::TooLarge: return "zu gro\xdf";
    case IniStatus::Junk: return "keine Einstellungsdatei";
    default: return "";
  }
}

bool ini_looks_like_settings(std::string_view bytes) {
  bool header = false, text = false, line_start = true;
  for (char ch : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters
    // without this cast.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    // Only a "[" in the first column counts, as in find_section. "A=1" alone gives false, while an
    // empty or blank file passes.
    if (line_start && c == '[') header = true;
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text = true;
    line_start = c == '\r' || c == '\n';
  }
  return header || !text;
}

IniStatus ini_load(const std::string& path, IniFile& file) {
  file = IniFile{};
  // Looked at before opening: opening a FIFO for reading waits for a writer.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? IniStatus::Missing : IniStatus::Unreadable;
  if (!S_ISREG(st.st_mode)) return IniStatus::NotAFile;
  if (static_cast<uint64_t>(st.st_size) > kIniFileMax) return IniStatus::TooLarge;
  // O_NONBLOCK keeps the open from waiting if a FIFO has taken the name since stat; O_NOCTTY keeps
  // a terminal from becoming the controlling one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? IniStatus::Missing : IniStatus::Unreadable;
  // The name may have been replaced between the two looks.
  IniStatus status =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read_all(fd, file.data) : IniStatus::NotAFile;
  ::close(fd);
  if (status == IniStatus::Read)
    file.data.erase(0, file.data.size() - without_mark(file.data).size());
  else
    file.data.clear();
  return status;
}

std::optional<IniFile> ini_open(const std::string& path) {
  IniFile file;
  if (ini_load(path, file) != IniStatus::Read) return std::nullopt;
  return file;
}

IniFile ini_from_bytes(std::string_view bytes) {
  IniFile file;
  file.data.assign(without_mark(bytes));
  return file;
}

bool read_text_line(IniFile& file, std::string& line, size_t capacity) {
  line.clear();
  if (file.pos >= file.data.size()) return false;
  std::string_view rest(file.data);
  rest.remove_prefix(file.pos);
  std::string_view chunk = rest.substr(0, capacity);
  size_t end = chunk.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    // No line end within the capacity: the line is cut here and the rest of it is
    // read as the next line.
    line.assign(chunk);
    file.pos += chunk.size();
  } else {
    line.assign(chunk.substr(0, end));
    size_t next = end + 1;
    char first = chunk[end];
    // The partner is looked for in `rest`, not in `chunk`: with capacity 4, "ABC\r\n" puts the CR
    // last in the chunk, and the LF beyond it would otherwise be read as an empty line.
    char pair = first == '\r' ? '\n' : '\r';
    if (next < rest.size() && rest[next] == pair) ++next;
    file.pos += next;
  }
  // Cut after the position has moved, so what follows the zero byte is dropped and not returned as
  // the next line.
  size_t nul = line.find('\0');
  if (nul != std::string::npos) line.resize(nul);
  return true;
}

void uppercase_setting_line(std::string& line) {
  char quote = 0;  // the quote character of the open quoted part, else 0
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote == '"') {
      // The quoted-text form escapes its double quote with a backslash.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        quote = 0;
      }
      continue;
    }
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      continue;
    }
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      // The rest stays as written: "mode=on;Note" becomes "MODE=ON;Note", with the part after ";"
      // still in the line.
      return;
    } else if (c >= 'a' && c <= 'z') {
      line[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
}

size_t read_setting_line(IniFile& file, std::string& line) {
  if (!read_text_line(file, line)) return 0;
  uppercase_setting_line(line);
  return line.size() + 1;
}

}  // namespace zeti
