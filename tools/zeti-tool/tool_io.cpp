/*
 * Moves bytes between the subcommands and the outside world, and finds the font folder. Input
 * passes through a size-capped reader that yields either the whole content or one error message,
 * which goes to the caller's string or to stderr. Output counts as written only once the flush has
 * succeeded. The functions keep no state of their own between calls, but they share the process's
 * stdin, stdout and stderr.
 */
#include "tool_io.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "transport/logfile_driver.h"

namespace zeti_tool {

namespace {

// Sets `error` whenever it returns nothing, and leaves `f` open for the caller to close.
std::optional<std::vector<uint8_t>> read_bounded(FILE* f, const std::string& name,
                                                 std::string& error) {
  std::vector<uint8_t> data;
  struct stat st;
  const bool known = ::fstat(::fileno(f), &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    error = name + ": ist ein Verzeichnis";
    return std::nullopt;
  }
  // Only a regular file has a size worth testing up front. Pipes and devices skip this and rely on
  // the check in the loop, which also catches a file that grows while being read.
  if (known && S_ISREG(st.st_mode)) {
    if (static_cast<uint64_t>(st.st_size) > kMaxInputBytes) {
      error = name + ": größer als 64 MiB, wird nicht gelesen";
      return std::nullopt;
    }
    data.reserve(static_cast<size_t>(st.st_size));
  }
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before the append, so `data` never exceeds the limit: exactly 67108864 bytes pass,
    // one more is refused.
    if (data.size() + n > kMaxInputBytes) {
      error = name + ": Eingabe länger als 64 MiB, abgebrochen";
      return std::nullopt;
    }
    data.insert(data.end(), buf, buf + n);
  }
  // fread returns 0 both at end of file and on failure; without this test a truncated read would
  // pass as complete.
  if (std::ferror(f)) {
    error = name + ": Lesefehler (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  return data;
}

}  // namespace

std::optional<std::vector<uint8_t>> read_input(const std::string& name, std::string* error) {
  std::string message;
  std::optional<std::vector<uint8_t>> data;
  FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!f) {
    message = name + ": Datei nicht lesbar (" + std::strerror(errno) + ")";
  } else {
    data = read_bounded(f, name, message);
    if (f != stdin) std::fclose(f);
  }
  // An empty file is a success: the optional then holds an empty vector.
  if (data) return data;
  if (error)
    *error = message;
  else
    std::fprintf(stderr, "zeti-tool: %s\n", message.c_str());
  return std::nullopt;
}

std::string recording_warning(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The three-byte copy below has no length check of its own; it relies on any other result
  // meaning that a full header is present.
  if (zeti::recording_layer(bytes.data(), bytes.size()) == zeti::kLayer2Nul) return {};
  return name + " ist eine Aufzeichnung (Kopf \"" +
         std::string(reinterpret_cast<const char*>(bytes.data()), 3) +
         "\") und wird hier als reiner CEPT-Strom gelesen; Aufzeichnungen spielt \"zeti-tool "
         "play\" ab";
}

void warn_if_recording(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string warning = recording_warning(name, bytes);
  if (!warning.empty()) std::fprintf(stderr, "zeti-tool: %s\n", warning.c_str());
}

bool write_stdout(std::string_view text, const char* command) {
  // fwrite may only fill the buffer, so a full disk can first show up at fflush.
  const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                  std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!ok)
    std::fprintf(stderr, "zeti-tool %s: Schreibfehler auf der Standardausgabe (%s)\n", command,
                 std::strerror(errno));
  return ok;
}

// The fonts beside an installed program are found from its own place (bin/../share/zeti/FONTS),
// so a copy installed under another prefix or a DESTDIR still finds its own; then the
// configured install folder, then the build's.
std::string default_font_dir() {
  struct stat st;
  auto has_fonts = [&st](const std::string& dir) {
    return stat((dir + "/CPT12X10.FNT").c_str(), &st) == 0;
  };
  char exe[4096];
  // readlink adds no terminating NUL, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<size_t>(n));
    // For /usr/bin/zeti-tool the two cuts give /usr/bin, then /usr, and the folder tried is
    // /usr/share/zeti/FONTS. A program in /bin leaves an empty prefix, which is skipped.
    dir = dir.substr(0, dir.rfind('/'));  // bin
    dir = dir.substr(0, dir.rfind('/'));  // the prefix
    if (!dir.empty() && has_fonts(dir + "/share/zeti/FONTS")) return dir + "/share/zeti/FONTS";
  }
  const std::string installed = ZETI_INSTALLED_FONT_DIR;
  // The build folder is returned untested, so callers can get a path without fonts.
  return has_fonts(installed) ? installed : ZETI_BUILD_FONT_DIR;
}

bool wants_help(int argc, char** argv, const char* usage) {
  // Starts after the program name and matches at any position, even where the word was meant as
  // another option's value.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(usage, stdout);
      return true;
    }
  }
  return false;
}

}  // namespace zeti_tool
