// Input, output and argument helpers shared by the subcommands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeti_tool {

// The largest input any subcommand reads (64 MiB): a page stream, a recording or a
// font file is far smaller, and an endless source such as /dev/zero is refused once
// it passes this size instead of filling the memory.
constexpr size_t kMaxInputBytes = size_t{64} << 20;

// Reads a whole file, or standard input for "-", of at most kMaxInputBytes. On failure
// returns nothing with "<name>: <reason>" in *error, or, without `error`, prints
// "zeti-tool: <name>: <reason>" to stderr.
std::optional<std::vector<uint8_t>> read_input(const std::string& name,
                                               std::string* error = nullptr);

// A recording starts with "LY2\0" or "BIH\0" and frames its data: read as a plain
// CEPT stream it shows the framing. The warning that says so and names the right
// command, or empty.
std::string recording_warning(const std::string& name, const std::vector<uint8_t>& bytes);
// The same, printed to stderr.
void warn_if_recording(const std::string& name, const std::vector<uint8_t>& bytes);

// Writes `text` to standard output and flushes it. On a write error (a full disk, a
// closed pipe) prints "zeti-tool <command>: Schreibfehler ..." and returns false.
bool write_stdout(std::string_view text, const char* command);

// The page fonts: where they are installed, else those of this build.
std::string default_font_dir();

// True when argv holds --help or -h; prints the usage text then.
bool wants_help(int argc, char** argv, const char* usage);

}  // namespace zeti_tool
