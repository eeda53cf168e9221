// crc16 and crc32: the checksums of downloads over files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "download/crc32.h"
#include "tool_io.h"
#include "transport/crc16.h"

namespace zeti_tool {

namespace {

// Prints "<sum>  <name>" per file; 1 when one could not be read.
int sum_files(int argc, char** argv, const char* usage, bool fif,
              std::string (*sum)(const std::vector<uint8_t>&, bool)) {
  if (wants_help(argc, argv, usage)) return 0;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    // A command without the FIF variant passes fif as false, and --fif then falls through to the
    // unknown options. Here it is just skipped; the second pass below records it, so it may also
    // follow the file names.
    if (!std::strcmp(argv[i], "--fif") && fif) continue;
    // A lone "-" is no option but the name for standard input.
    if (argv[i][0] == '-' && argv[i][1] != 0) {
      std::fprintf(stderr, "zeti-tool %s: unbekannte Option \"%s\"\n", argv[0], argv[i]);
      std::fputs(usage, stderr);
      return 2;
    }
    names.push_back(argv[i]);
  }
  if (names.empty()) {
    std::fputs(usage, stderr);
    return 2;
  }
  bool as_fif = false;
  for (int i = 1; i < argc; ++i) as_fif |= fif && !std::strcmp(argv[i], "--fif");
  int code = 0;
  std::string text;
  for (const std::string& name : names) {
    auto bytes = read_input(name);
    // An unreadable file sets the exit code, but the remaining files are still summed and printed.
    if (!bytes) {
      code = 1;
      continue;
    }
    text += sum(*bytes, as_fif) + "  " + name + "\n";
  }
  if (!write_stdout(text, argv[0])) return 1;
  return code;
}

// The unnamed bool is there to fit the function pointer of sum_files. Leading zeros are kept, so
// the sum has four digits.
std::string crc16_text(const std::vector<uint8_t>& bytes, bool) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", zeti::crc16_update(0, bytes.data(), bytes.size()));
  return text;
}

// The running value without the final inversion is the FIF sum, its complement the usual CRC-32.
// For the nine bytes "123456789" the usual sum is cbf43926, and --fif prints 340bc6d9.
std::string crc32_text(const std::vector<uint8_t>& bytes, bool fif) {
  const uint32_t crc = zeti::crc32_update(0xFFFFFFFFu, bytes.data(), bytes.size());
  char text[12];
  std::snprintf(text, sizeof text, "%08x", fif ? crc : ~crc);
  return text;
}

}  // namespace

int run_crc16(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool crc16 DATEI...\n"
      "Zeigt die CRC-16 (Polynom 0xA001 gespiegelt, Start 0, wie bei Schicht 2 und den\n"
      "Blöcken einer Dateiübertragung) jeder DATEI (\"-\" liest die Standardeingabe).\n";
  return sum_files(argc, argv, kUsage, false, crc16_text);
}

int run_crc32(int argc, char** argv) {
  static const char kUsage[] =
      "Aufruf: zeti-tool crc32 [--fif] DATEI...\n"
      "Zeigt die übliche CRC-32 jeder DATEI (\"-\" liest die Standardeingabe).\n"
      "  --fif   stattdessen die Dateiprüfsumme einer FIF-Übertragung (Start 0xFFFFFFFF,\n"
      "          kein abschließendes XOR: das Komplement der üblichen)\n";
  return sum_files(argc, argv, kUsage, true, crc32_text);
}

}  // namespace zeti_tool
