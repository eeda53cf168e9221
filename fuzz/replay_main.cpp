// A main for a fuzz target built with the normal compiler: feeds every file of the
// folders given (or the files given) to the target once, so that inputs that once made
// a target fail are tried again by the test suite. Hidden files are skipped; a missing
// or empty folder passes. A fault ends the program as it did under the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: Datei nicht lesbar\n", file.c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::printf("%s (%zu Bytes)\n", file.c_str(), bytes.size());
  std::fflush(stdout);  // the name is out before a crash
  // A copy of exactly the input's size, so that the sanitizers see reads past its end.
  auto* data = new uint8_t[bytes.size() ? bytes.size() : 1];
  std::copy(bytes.begin(), bytes.end(), data);
  LLVMFuzzerTestOneInput(data, bytes.size());
  delete[] data;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool ok = true;
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg = argv[i];
    std::error_code ec;
    if (!fs::exists(arg, ec)) continue;  // a target without regression inputs yet
    if (!fs::is_directory(arg, ec)) {
      ok = replay(arg) && ok;
      ++count;
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(arg, ec))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) ok = replay(f) && ok, ++count;
  }
  if (!ok) return 1;
  std::printf("%d Eingaben ohne Fehler\n", count);
  return 0;
}
