// ini: a settings file read through every registered section table and written
// anew, as the program would write it at exit.
#include <cstdio>
#include <string>

#include "app/settings_sections.h"
#include "commands.h"
#include "config/settings_registry.h"
#include "tool_io.h"

namespace zeti_tool {

namespace {

constexpr const char* kUsage =
    "Aufruf: zeti-tool ini DATEI\n"
    "\n"
    "Liest eine Einstellungsdatei (wie ZETI.INI, \"-\" liest die Standardeingabe) durch\n"
    "alle Abschnitte, die das Programm kennt, und gibt die Datei so aus, wie das\n"
    "Programm sie beim Beenden schreiben würde (CR LF, Abschnitte in fester Folge).\n"
    "Unbekannte Abschnitte, Schlüssel und Kommentare fallen dabei weg.\n";

// A settings file is text: a NUL or another control character than tab, line ends
// and the DOS end-of-file mark means it is something else. The offset of the first.
std::optional<size_t> binary_byte(const std::vector<uint8_t>& data) {
  for (size_t i = 0; i < data.size(); ++i) {
    const uint8_t c = data[i];
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != 0x1A) return i;
  }
  return std::nullopt;
}

}  // namespace

int run_ini(int argc, char** argv) {
  if (wants_help(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fprintf(stderr, "zeti-tool ini: genau eine Datei erwartet\n\n%s", kUsage);
    return 2;
  }
  std::optional<std::vector<uint8_t>> data = read_input(argv[1]);
  if (!data) return 1;
  if (const std::optional<size_t> at = binary_byte(*data)) {
    std::fprintf(stderr,
                 "zeti-tool ini: %s: keine Einstellungsdatei (Binärdaten, Byte %zu ist 0x%02X)\n",
                 argv[1], *at, (*data)[*at]);
    return 1;
  }
  zeti::SectionOwners owners;  // the built-in defaults, overwritten by the file
  zeti::SettingsRegistry registry;
  zeti::register_all_sections(registry, owners);
  std::string out = zeti::settings_rewrite(
      registry, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
  return write_stdout(out, "ini") ? 0 : 1;
}

}  // namespace zeti_tool
