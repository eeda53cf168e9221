// ini: a settings file read through every registered section table and written
// anew, as the program would write it at exit.
#include <cstdio>
#include <string>

#include "app/settings_sections.h"
#include "commands.h"
#include "config/settings_registry.h"
#include "session/session.h"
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

}  // namespace

int run_ini(int argc, char** argv) {
  if (wants_help(argc, argv, kUsage)) return 0;
  if (argc != 2) {
    std::fprintf(stderr, "zeti-tool ini: genau eine Datei erwartet\n\n%s", kUsage);
    return 2;
  }
  std::optional<std::vector<uint8_t>> data = read_input(argv[1]);
  if (!data) return 1;
  // Records with the built-in defaults: a section missing from the file is written
  // with them.
  zeti::Session session;
  zeti::SettingsRegistry registry;
  zeti::register_all_sections(registry, {&session});
  std::string out = zeti::settings_rewrite(
      registry, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "zeti-tool ini: Schreibfehler\n");
    return 1;
  }
  return 0;
}

}  // namespace zeti_tool
