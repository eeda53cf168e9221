// cept2txt and cept2json: a CEPT stream through the decoder.
#include <cstdio>

#include "commands.h"

namespace zeti_tool {

int run_cept2txt(int, char**) {
  std::fprintf(stderr, "zeti-tool cept2txt: noch nicht vorhanden\n");
  return 1;
}
int run_cept2json(int, char**) {
  std::fprintf(stderr, "zeti-tool cept2json: noch nicht vorhanden\n");
  return 1;
}

}  // namespace zeti_tool
