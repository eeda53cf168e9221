// rc16 SCRIPT.rc -o FILE.RES [-d DEPFILE]: compiles a resource script.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rc_compiler.h"

namespace {

// Goes to stdout with exit code 0 when asked for, and to stderr with exit code 2 after a wrong
// call.
const char kUsage[] =
    "Aufruf: rc16 SKRIPT.rc -o DATEI.RES [-d ABHÄNGIGKEITEN.d] [-I ORDNER]...\n"
    "Übersetzt ein Ressourcenskript in eine Win16-Ressourcendatei.\n"
    "Dateinamen im Skript (BITMAP, ICON) gelten relativ zum Ordner des Skripts;\n"
    "fehlt eine Datei dort, wird in den mit -I genannten Ordnern gesucht.\n";

// Replaces the contents of out. An empty file is a success with no bytes; false means that it
// could not be opened or that the stream broke while reading.
bool read_file(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

// Writes a sibling first and renames it, so a failed run never leaves half a file.
bool write_file(const std::string& path, const void* data, size_t size) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the expression so that the file is closed even after a short write. Its
  // result counts because buffered bytes may reach the disk only here.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script, output, depfile;
  std::vector<std::filesystem::path> include_dirs;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // An option standing last without its value skips these branches and ends as an unknown
    // argument, because it begins with a dash.
    if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
      output = argv[++i];
    } else if (!std::strcmp(argv[i], "-d") && i + 1 < argc) {
      depfile = argv[++i];
    } else if (!std::strcmp(argv[i], "-I") && i + 1 < argc) {
      include_dirs.emplace_back(argv[++i]);
    } else if (argv[i][0] == '-' || !script.empty()) {
      std::fprintf(stderr, "rc16: unbekanntes Argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    } else {
      script = argv[i];
    }
  }
  if (script.empty() || output.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<uint8_t> source;
  if (!read_file(script, source)) {
    std::fprintf(stderr, "rc16: %s: Datei nicht lesbar\n", script.c_str());
    return 1;
  }
  // Empty for a script named without a folder; names are then looked up from the working
  // directory.
  std::filesystem::path folder = std::filesystem::path(script).parent_path();
  std::vector<std::string> used;
  zeti_rc16::RcInput input;
  // Only a view: source has to stay alive and unchanged until rc_compile returns.
  input.source = std::string_view(reinterpret_cast<const char*>(source.data()), source.size());
  input.file_name = script;
  // Generated pictures live in the build tree, so the script's folder is searched
  // first and then each -I folder in the order given.
  input.read_file = [&](const std::string& name, std::vector<uint8_t>& out) {
    // An absolute name replaces the folder, as operator/ of a path does.
    std::filesystem::path p = folder / name;
    std::error_code ec;
    // Stops at the first candidate that exists. If none does, p is the last one tried and opening
    // it fails below.
    for (size_t i = 0; i < include_dirs.size() && !std::filesystem::exists(p, ec); ++i)
      p = include_dirs[i] / name;
    used.push_back(p.string());
    return read_file(p, out);
  };
  std::vector<uint8_t> res;
  std::string error;
  if (!zeti_rc16::rc_compile(input, res, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Reached only after a successful compile, so a faulty script leaves an earlier output as it
  // was.
  if (!write_file(output, res.data(), res.size())) {
    std::fprintf(stderr, "rc16: %s: Datei nicht schreibbar\n", output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    // A make rule of the form "FILE.RES: a.bmp b.ico", listing the files in the order they were
    // read; one that is read twice is listed twice.
    std::string deps = output + ":";
    for (const std::string& u : used) deps += " " + u;
    deps += "\n";
    if (!write_file(depfile, deps.data(), deps.size())) {
      std::fprintf(stderr, "rc16: %s: Datei nicht schreibbar\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
