// mkmodems -o FILE: writes the modem list a new home gets (MODEMS.DBF).
#include <cstdio>
#include <cstring>
#include <string>

#include "modem_list.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "-o") != 0) {
    std::fprintf(stderr, "Aufruf: mkmodems -o DATEI\n");
    return 2;
  }
  std::string error;
  if (!mkmodems::modem_list_write(argv[2], error)) {
    std::fprintf(stderr, "mkmodems: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
