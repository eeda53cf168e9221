/*
 * Fills a home directory from installed files, passing over sources that are absent. Fonts, demo
 * and extra files all go through copy_if_missing, and one flag collects the results, so a failed
 * copy does not stop the later ones.
 */
#include "platform/home_defaults.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/file_io.h"

namespace zeti {

namespace {

bool copy_if_missing(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  // An existing target counts as success, which makes repeated runs harmless to files the user has
  // changed.
  if (std::filesystem::exists(to, ec)) return true;
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return file_replace_atomically(to.string(), bytes, 0644);
}

}  // namespace

bool home_install_defaults(const std::string& home, const std::string& font_dir,
                           const std::string& demo, const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  std::error_code ec;
  bool ok = true;
  const fs::path fonts = fs::path(home) / "FONTS";
  // Skips the copying when the source already is the home's own FONTS directory.
  if (!font_dir.empty() && fs::is_directory(font_dir, ec) &&
      fs::absolute(font_dir, ec) != fs::absolute(fonts, ec)) {
    make_directories(fonts.string());
    for (const fs::directory_entry& e : fs::directory_iterator(font_dir, ec)) {
      // The match is case-sensitive: "A.FNT" is copied, "a.fnt" is not.
      if (e.path().extension() == ".FNT")
        ok = copy_if_missing(e.path(), fonts / e.path().filename()) && ok;
    }
  }
  if (!demo.empty() && fs::exists(demo, ec))
    ok = copy_if_missing(demo, fs::path(home) / "ZETI0001.LOG") && ok;
  for (const std::string& f : files)
    if (fs::is_regular_file(f, ec))
      ok = copy_if_missing(f, fs::path(home) / fs::path(f).filename()) && ok;
  return ok;
}

}  // namespace zeti
