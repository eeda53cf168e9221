#include "config/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zeti {

namespace {

// A settings file is a few kilobytes; this only keeps a device or a runaway file
// named as one from being read without end.
constexpr size_t kIniFileMax = size_t{16} << 20;

}  // namespace

std::optional<IniFile> ini_open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  IniFile file;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    file.data.append(buf, static_cast<size_t>(n));
    if (file.data.size() >= kIniFileMax) break;
  }
  ::close(fd);
  return file;
}

IniFile ini_from_bytes(std::string_view bytes) {
  IniFile file;
  file.data.assign(bytes);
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
    char pair = first == '\r' ? '\n' : '\r';
    if (next < rest.size() && rest[next] == pair) ++next;
    file.pos += next;
  }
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
