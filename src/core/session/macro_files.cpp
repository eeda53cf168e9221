/*
 * Manages the chain of macro contexts and writes macro files. The running context is s.macro; its
 * file_name, `open` and write_fd tell whether a file is waiting to be run, being read or being
 * written, and if one of them is set, a new macro pushes the context first. A failed macro_line
 * leaves the descriptor open, so the caller must then use macro_close.
 */
#include "session/macro_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/program_path.h"
#include "platform/file_io.h"

namespace zeti {

// The table keeps a pointer to s.path, so `s` must outlive it.
std::array<SettingDescriptor, 3> macro_settings_table(MacroSettings& s) {
  return {{
      {"MAKRO", 't', 0, 0, 0, 0, nullptr, nullptr},
      {"PATH", 's', 127, 0, 0, 0, s.path, nullptr},
      {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr},
  }};
}

bool macro_directory_create(const Session& s) {
  return make_directories(program_path(s.home, s.makro.path));
}

std::string macro_file_path(const Session& s, std::string_view name) {
  if (name.find('\\') != std::string_view::npos) return program_path(s.home, name);
  std::string path = program_path(s.home, s.makro.path);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(name);
}

void macro_close(MacroContext& m) {
  if (m.write_fd >= 0) ::close(m.write_fd);
  m.write_fd = -1;
  m.open = false;
  m.file = IniFile{};
  m.file_name.clear();
  m.modem_commands = false;
}

bool macro_push(Session& s) {
  MacroContext& m = s.macro;
  // Tested before anything is closed or moved, so a refused push leaves the context as it was.
  if (m.depth >= kMacroDepthMax) return false;
  // A script still being written when another one starts is given up.
  if (m.write_fd >= 0) macro_close(m);
  auto saved = std::make_unique<MacroContext>(std::move(m));
  int depth = saved->depth + 1;
  m = MacroContext{};
  m.link = std::move(saved);
  m.depth = depth;
  return true;
}

bool macro_pop(Session& s) {
  if (!s.macro.link) return false;
  macro_close(s.macro);
  // The saved context is taken out of `link` first: assigning to s.macro replaces its `link`,
  // which would otherwise delete the context being moved from.
  std::unique_ptr<MacroContext> saved = std::move(s.macro.link);
  s.macro = std::move(*saved);
  return true;
}

// The extension after the last dot of the file name is replaced by ".MAK".
std::string with_macro_extension(std::string name) {
  // A dot before the last separator belongs to a directory: `a.b\x` becomes `a.b\x.MAK`, while
  // `x.txt` becomes `x.MAK`.
  size_t base = name.find_last_of("\\/");
  base = base == std::string::npos ? 0 : base + 1;
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot >= base) name.resize(dot);
  return name + ".MAK";
}

bool macro_start(Session& s, std::string_view name) {
  MacroContext& m = s.macro;
  if (!m.file_name.empty() || m.open || m.write_fd >= 0) {
    if (!macro_push(s)) return false;
  }
  m.file_name = macro_file_path(s, name);
  m.modem_commands = false;
  return true;
}

bool macro_create(Session& s, std::string_view name) {
  MacroContext& m = s.macro;
  if (!m.file_name.empty() || m.open || m.write_fd >= 0) {
    if (!macro_push(s)) return false;
  }
  m.file_name = macro_file_path(s, name);
  int fd = ::open(m.file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // write_fd is still -1 here, so macro_line and macro_run fail as well if they are called
    // anyway.
    m.file_name.clear();
    return false;
  }
  ::fchmod(fd, 0600);  // an older file of the same name may have been readable by others
  m.write_fd = fd;
  m.open = false;
  m.modem_commands = false;
  return true;
}

bool macro_line(Session& s, std::string_view text) {
  MacroContext& m = s.macro;
  if (m.write_fd < 0) return false;
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  line += "\r\n";
  return fd_write_all(m.write_fd, line);
}

bool macro_run(Session& s) {
  MacroContext& m = s.macro;
  if (m.write_fd < 0) return false;
  int fd = m.write_fd;
  // The descriptor is forgotten before the result of close is known, so it cannot be closed twice.
  // If close fails, clearing the name keeps a possibly incomplete script from running.
  m.write_fd = -1;
  if (::close(fd) != 0) {
    m.file_name.clear();
    return false;
  }
  return true;
}

}  // namespace zeti
