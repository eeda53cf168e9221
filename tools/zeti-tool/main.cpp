// zeti-tool: command-line access to the file formats of the system.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

// One row of the command table: name is the text matched against the command line as well as the
// one shown in the help.
struct ToolCommand {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv);
};

// Both the dispatch in main and the help text walk this table, so a new command needs its
// declaration in commands.h and one row here. The order of rows is the order in the help.
constexpr ToolCommand kCommands[] = {
    {"cept2txt", "CEPT-Datenstrom dekodieren, Seite als Text", zeti_tool::run_cept2txt},
    {"cept2json", "CEPT-Datenstrom dekodieren, Seitenmodell als JSON", zeti_tool::run_cept2json},
    {"cept2png", "CEPT-Datenstrom dekodieren, Seite als PNG-Bild", zeti_tool::run_cept2png},
    {"ini", "Einstellungsdatei lesen und so ausgeben, wie Zeti sie schreibt", zeti_tool::run_ini},
    {"font", "Glyphen einer Schriftdatei als Textbild zeigen", zeti_tool::run_font},
    {"res", "Win16-Ressourcendatei mit Dialogen, Texten und Menüs auflisten", zeti_tool::run_res},
    {"play", "Aufzeichnung wie der Logfile-Treiber abspielen, Seiten als Text",
     zeti_tool::run_play},
    {"lzh-decode", "LZHUF-Strom oder Datei eines .lzh-Archivs (-lh1-) entpacken",
     zeti_tool::run_lzh_decode},
    {"rpt-decode", "RPT-Codes einer Dateiübertragung expandieren", zeti_tool::run_rpt_decode},
    {"crc16", "CRC-16 von Dateien (wie Schicht 2 und Übertragungsblöcke)", zeti_tool::run_crc16},
    {"crc32", "CRC-32 von Dateien, auch als FIF-Dateiprüfsumme", zeti_tool::run_crc32},
    {"holidays", "Feiertage, benannte Tage und Mondphasen eines Jahres", zeti_tool::run_holidays},
    {"tariff", "Kosten einer Verbindung mit den eingebauten Tarifen", zeti_tool::run_tariff},
    {"gif2png", "GIF-Bild wie der Viewer dekodieren, als PNG-Bild", zeti_tool::run_gif2png},
    {"jpeg2png", "JPEG-Bild wie der Viewer dekodieren, als PNG-Bild", zeti_tool::run_jpeg2png},
    {"dbf", "dBASE-Datei zeigen: Kopf, Felder, Sätze, nach Index sortiert", zeti_tool::run_dbf},
};

// The caller picks the stream: standard output when help was asked for, standard error when the
// call was wrong.
void usage(FILE* out) {
  std::fprintf(out, "Aufruf: zeti-tool BEFEHL [ARGUMENTE] (zeti-tool BEFEHL --help)\n\nBefehle:\n");
  // Names are padded to 12 columns; a longer one would push its summary out of line.
  for (const ToolCommand& c : kCommands) std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
  std::fprintf(out, "\nEingaben werden bis 64 MiB gelesen, größere abgewiesen.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come first, as the code below reads argv[1].
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    usage(stdout);
    return 0;
  }
  for (const ToolCommand& c : kCommands) {
    // The program name is dropped: "zeti-tool crc16 a.bin" arrives in run_crc16 with argc 2,
    // argv[0] "crc16" and argv[1] "a.bin". The command's return value becomes the exit code.
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "zeti-tool: unbekannter Befehl \"%s\"\n", argv[1]);
  usage(stderr);
  return 2;
}
