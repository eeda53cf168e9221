// res: lists a Win16 resource file with its dialogs, string tables, menus and bitmaps.
#include <cstdio>
#include <string>

#include "commands.h"
#include "download/resource_file.h"
#include "download/resource_listing.h"
#include "download/zrip_strings.h"
#include "tool_io.h"

namespace zeti_tool {

int run_res(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool res [--zrip] DATEI.RES\n"
      "Listet die Einträge einer Win16-Ressourcendatei (\"-\" liest die Standardeingabe)\n"
      "und zeigt Dialoge, Texttabellen, Menüs und Bitmaps.\n"
      "  --zrip  dazu, was die Steuerelemente eines Anbieters tun: ihre Art und die\n"
      "          Aktion ihres Textes (Antwort, Programm, Zeilen eines Eingabefelds)\n";
  if (wants_help(argc, argv, kUsage)) return 0;
  // The flag counts only as the first of exactly two arguments. "res DATEI.RES --zrip" therefore
  // gets the usage text, and "res --zrip" alone takes the flag as a file name.
  const bool zrip = argc == 3 && std::string(argv[1]) == "--zrip";
  if (argc != 2 && !zrip) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string name = argv[zrip ? 2 : 1];
  auto bytes = read_input(name);
  if (!bytes) return 1;
  // Caught ahead of res_load so that an empty file gets its own message instead of the one about
  // entries and length.
  if (bytes->empty()) {
    std::fprintf(stderr, "zeti-tool res: %s: die Datei ist leer\n", name.c_str());
    return 1;
  }
  zeti::ResourceFile file;
  if (!zeti::res_load(file, *bytes)) {
    std::fprintf(stderr,
                 "zeti-tool res: %s: keine gültige Ressourcendatei (Einträge passen nicht "
                 "zur Dateilänge)\n",
                 name.c_str());
    return 1;
  }
  // The listing names the file by its last path component: "a/b/X.RES" appears as "X.RES", and a
  // name without a slash is used whole.
  size_t slash = name.find_last_of('/');
  std::string listing =
      zeti::res_listing(file, slash == std::string::npos ? name : name.substr(slash + 1));
  // The control listing is added after the normal one and does not replace it.
  if (zrip) listing += zeti::zrip_control_listing(file);
  return write_stdout(listing, "res") ? 0 : 1;
}

}  // namespace zeti_tool
