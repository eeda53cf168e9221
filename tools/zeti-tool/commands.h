// zeti-tool's subcommands. Each runs with argv[0] = its own name and returns the exit code.
#pragma once

namespace zeti_tool {

int run_cept2txt(int argc, char** argv);
int run_cept2json(int argc, char** argv);
int run_cept2png(int argc, char** argv);
int run_ini(int argc, char** argv);
int run_font(int argc, char** argv);
int run_res(int argc, char** argv);
int run_play(int argc, char** argv);
int run_lzh_decode(int argc, char** argv);
int run_rpt_decode(int argc, char** argv);
int run_crc16(int argc, char** argv);
int run_crc32(int argc, char** argv);
int run_holidays(int argc, char** argv);
int run_tariff(int argc, char** argv);
int run_gif2png(int argc, char** argv);
int run_jpeg2png(int argc, char** argv);
int run_dbf(int argc, char** argv);

}  // namespace zeti_tool
