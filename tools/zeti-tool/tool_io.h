// Input and argument helpers shared by the subcommands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeti_tool {

// Reads a whole file, or standard input for "-". On failure prints
// "zeti-tool: <name>: <reason>" to stderr and returns nothing.
std::optional<std::vector<uint8_t>> read_input(const std::string& name);

// A recording starts with "LY2\0" or "BIH\0" and frames its data: read as a plain
// CEPT stream it shows the framing. Says so on stderr and names the right command.
void warn_if_recording(const std::string& name, const std::vector<uint8_t>& bytes);

// The page fonts: where they are installed, else those of this build.
std::string default_font_dir();

// True when argv holds --help or -h; prints the usage text then.
bool wants_help(int argc, char** argv, const char* usage);

}  // namespace zeti_tool
