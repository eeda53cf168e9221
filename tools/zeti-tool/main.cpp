// zeti-tool: command-line access to the file formats of the system.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

struct ToolCommand {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);
};

constexpr ToolCommand kCommands[] = {
    {"cept2txt", "decode a CEPT stream and print the page as text", zeti_tool::run_cept2txt},
    {"cept2json", "decode a CEPT stream and print the page model as JSON",
     zeti_tool::run_cept2json},
    {"res", "list a Win16 resource file with its dialogs, strings and menus", zeti_tool::run_res},
};

void usage(FILE* out) {
  std::fprintf(out, "Aufruf: zeti-tool BEFEHL [ARGUMENTE] (zeti-tool BEFEHL --help)\n\nBefehle:\n");
  for (const ToolCommand& c : kCommands) std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    usage(stdout);
    return 0;
  }
  for (const ToolCommand& c : kCommands) {
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "zeti-tool: unbekannter Befehl \"%s\"\n", argv[1]);
  usage(stderr);
  return 2;
}
