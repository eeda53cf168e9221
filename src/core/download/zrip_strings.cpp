/*
 * Gives meaning to the control classes, strings and names a provider's resource file contains. A
 * string numbered like a control is a program, an edit shape or a reply, and zrip_is_program
 * separates the first from the others. Program strings then go through zrip_program_resolve, which
 * turns them into an argument vector whose file lies below the provider's directory. The functions
 * keep no state between calls; the file system is consulted only for provider directories and
 * program paths.
 */
#include "download/zrip_strings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "download/dialog_template.h"
#include "download/resource_file.h"
#include "download/resource_listing.h"
#include "download/string_table.h"

namespace zeti {

namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Runs of blanks produce no empty words, and quotes have no special meaning.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

// ".\" or "./" at the start: the provider's directory.
bool from_directory(std::string_view text) {
  return text.size() >= 2 && text[0] == '.' && (text[1] == '\\' || text[1] == '/');
}

// realpath resolves links and needs an existing path, so a missing file comes back as "".
std::string real_path(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

ZripControl zrip_control_of(uint8_t class_code, uint32_t style) {
  switch (class_code) {
    case kClassButton:
      // The low four bits hold the button type, so a style of 0x50010003 counts as type 3, a check
      // box.
      switch (style & 0x0F) {
        case 0:
        case 1:
        case 11: return ZripControl::Push;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9: return ZripControl::Check;
        default: return ZripControl::OtherButton;
      }
    case kClassEdit: return ZripControl::Edit;
    case kClassListBox: return ZripControl::List;
    case kClassComboBox: return ZripControl::Combo;
    default: return ZripControl::Other;
  }
}

const char* zrip_control_name(ZripControl c) {
  switch (c) {
    case ZripControl::Push: return "Taste";
    case ZripControl::Check: return "Auswahlfeld";
    case ZripControl::OtherButton: return "sonstige Taste";
    case ZripControl::Edit: return "Eingabefeld";
    case ZripControl::List: return "Liste";
    case ZripControl::Combo: return "Kombinationsfeld";
    default: return "ohne Wirkung";
  }
}

std::string zrip_control_listing(const ResourceFile& file) {
  std::string out = "ZRIP-Steuerelemente:\n";
  for (const ResourceEntry& e : res_entries(file)) {
    // Resources with names instead of numbers are left out, since commands address dialogs by
    // number.
    if (e.named_type || e.named_name || e.type != kResDialog) continue;
    DialogTemplate dlg;
    if (!dialog_template_parse(res_data(file, e), dlg)) continue;
    out += "  Dialog " + std::to_string(e.number) + " " + res_quote(dlg.caption) + "\n";
    for (const DialogItem& item : dlg.items) {
      if (item.id == kNoItemId) continue;
      const ZripControl c = zrip_control_of(item.class_code, item.style);
      std::string line = "    " + std::to_string(item.id) + " " + zrip_control_name(c);
      std::string s;
      // A control and its string share a number; id 0 has no string.
      if (item.id != 0 && res_string(file, item.id, s)) {
        if (zrip_is_program(s)) {
          line += ": Programm " + res_quote(s);
        } else if (c == ZripControl::Edit || c == ZripControl::Combo) {
          const ZripEditShape shape = zrip_edit_shape(s);
          line += ": " + std::to_string(shape.lines) + " Zeile(n) zu " +
                  std::to_string(shape.width) + " Zeichen";
        } else {
          line += ": Antwort " + res_quote(s);
        }
      }
      if (item.id == 1 || item.id == 2) line += item.id == 1 ? " (OK)" : " (Abbruch)";
      out += line + "\n";
    }
  }
  return out;
}

// Only the first word counts: "VIEW.EXE A.TXT" is a program, "READ VIEW.EXE" is not. A drive
// letter or a leading backslash rules a program out.
bool zrip_is_program(std::string_view text) {
  if (text.size() >= 2 && text[1] == ':' &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
    return false;
  if (!text.empty() && text[0] == '\\') return false;
  const std::string_view first = text.substr(0, text.find(' '));
  // Without this check the subtraction below would wrap for a short word and substr would throw.
  if (first.size() < 4) return false;
  const std::string_view ext = first.substr(first.size() - 4);
  return ext[0] == '.' && upper(ext[1]) == 'E' && upper(ext[2]) == 'X' && upper(ext[3]) == 'E';
}

// The text 3 "XXXXX" means 3 lines of width 5. Without a quote the whole text is the pattern and
// its length the width; without a closing quote the pattern runs to the end.
ZripEditShape zrip_edit_shape(std::string_view text) {
  ZripEditShape shape;
  const size_t open = text.find('"');
  if (open == std::string_view::npos) {
    shape.width = text.size();
    return shape;
  }
  int n = 0;
  for (size_t i = 0; i < open; ++i)
    if (text[i] >= '0' && text[i] <= '9')
      n = n * 10 + (text[i] - '0');
    else if (text[i] != ' ')
      break;
  // A missing count, 0, or 1000 and more falls back to one line.
  shape.lines = n > 0 && n < 1000 ? n : 1;
  const size_t close = text.find('"', open + 1);
  shape.width = (close == std::string_view::npos ? text.size() : close) - open - 1;
  return shape;
}

int zrip_edit_limit(const ZripEditShape& shape) {
  const int width = static_cast<int>(shape.width);
  // Each line but the last also needs room for CR LF: 3 lines of width 5 give 3 * 7 - 2 = 19
  // characters.
  return shape.lines <= 1 ? width : shape.lines * (width + 2) - 2;
}

// Lower case is refused too, as the parser delivers names already upper-cased. Without '/' and '.'
// a name stays a single path component.
bool zrip_valid_name(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string zrip_provider_directory(const std::string& root, std::string_view provider,
                                    bool create) {
  if (!zrip_valid_name(provider) || root.empty()) return {};
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string dir = base + "/" + std::string(provider);
  struct stat st;
  // lstat does not follow links, so a link in place of the directory is refused, even with create
  // set.
  if (::lstat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? dir : std::string();
  // The base's mkdir may fail simply because it exists, so only the result for the provider's own
  // directory counts.
  if (!create) return {};
  ::mkdir(base.c_str(), 0700);
  if (::mkdir(dir.c_str(), 0700) != 0) return {};
  return dir;
}

// With runner "run", text ".\BIN\VIEW.EXE A.TXT" and appended "B", argv becomes run, the real path
// of BIN/VIEW.EXE, A.TXT, B. On false, program and arguments may already be filled in.
bool zrip_program_resolve(const std::string& directory, std::string_view text,
                          std::string_view appended, const std::string& runner, ZripProgram& out) {
  const size_t blank = text.find(' ');
  out.program = std::string(text.substr(0, blank));
  out.arguments =
      blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
  if (!appended.empty()) {
    if (!out.arguments.empty()) out.arguments += ' ';
    out.arguments += appended;
  }
  std::string relative = from_directory(out.program) ? out.program.substr(2) : out.program;
  for (char& c : relative)
    if (c == '\\') c = '/';
  if (relative.empty() || relative[0] == '/') return false;
  size_t start = 0;
  while (start <= relative.size()) {
    // Whole components are compared, so "A..B" passes and ".." does not. At the last component
    // npos is capped to the size, which ends the loop.
    const size_t end = std::min(relative.find('/', start), relative.size());
    if (relative.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  const std::string base = real_path(directory);
  // Comparing the resolved paths also catches a link that leads out of the directory. The added
  // '/' keeps a directory ABC from matching a file below ABCD.
  const std::string file = real_path(directory + "/" + relative);
  if (base.empty() || file.empty() || file.compare(0, base.size() + 1, base + "/") != 0)
    return false;
  out.path = file;
  std::string arguments = out.arguments;
  // Only argv gets the expanded path; out.arguments keeps the text as written, for display.
  if (from_directory(arguments)) arguments = base + "/" + arguments.substr(2);
  out.argv = words(runner);
  out.argv.push_back(file);
  for (std::string& w : words(arguments)) out.argv.push_back(std::move(w));
  return true;
}

}  // namespace zeti
