#include "tool_io.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "transport/logfile_driver.h"

namespace zeti_tool {

std::optional<std::vector<uint8_t>> read_input(const std::string& name) {
  FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "zeti-tool: %s: Datei nicht lesbar (%s)\n", name.c_str(),
                 std::strerror(errno));
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  bool failed = std::ferror(f);
  int err = errno;
  if (f != stdin) std::fclose(f);
  if (failed) {
    std::fprintf(stderr, "zeti-tool: %s: Lesefehler (%s)\n", name.c_str(), std::strerror(err));
    return std::nullopt;
  }
  return data;
}

void warn_if_recording(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (zeti::recording_layer(bytes.data(), bytes.size()) == zeti::kLayer2Nul) return;
  std::fprintf(stderr,
               "zeti-tool: %s ist eine Aufzeichnung (Kopf \"%.3s\") und wird hier als reiner "
               "CEPT-Strom gelesen; Aufzeichnungen spielt \"zeti-tool play\" ab\n",
               name.c_str(), reinterpret_cast<const char*>(bytes.data()));
}

std::string default_font_dir() {
  struct stat st;
  const std::string installed = ZETI_INSTALLED_FONT_DIR;
  return stat((installed + "/CPT12X10.FNT").c_str(), &st) == 0 ? installed : ZETI_BUILD_FONT_DIR;
}

bool wants_help(int argc, char** argv, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(usage, stdout);
      return true;
    }
  }
  return false;
}

}  // namespace zeti_tool
