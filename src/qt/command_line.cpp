/*
 * Turns argv into a CommandLine and refuses lines that cannot work. A first pass looks only for
 * help, a second reads the options from left to right, and the checks that involve several options
 * follow, so they do not depend on the order given. The first problem found ends the parse with
 * its message, and line may be partly filled then. A repeated option replaces the earlier value.
 */
#include "command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "transport/transport_settings.h"

namespace zeti_qt {

namespace {

// The log-file driver keeps the recording's path in its settings record.
constexpr size_t kPlayPathMax = sizeof(zeti::LogFileSettings{}.filename) - 1;

// A year is far more than any snapshot waits; the bound keeps the tick count finite.
constexpr double kAfterMax = 365.0 * 24 * 3600;

// Lets a failed check set its message and return false in one statement.
bool bad(std::string& message, std::string text) {
  message = std::move(text);
  return false;
}

// Accepts what strtod reads completely, so "1e3" gives 1000. "5s" fails on the leftover text, ""
// because nothing was read, and "inf" and "nan" on isfinite. seconds is written only on success.
bool parse_seconds(const char* text, double& seconds) {
  // strtod sets errno on a range error but does not clear it otherwise; an old ERANGE would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end || errno == ERANGE || !std::isfinite(v) || v < 0 || v > kAfterMax)
    return false;
  seconds = v;
  return true;
}

bool check_play(const std::string& path, std::string& message) {
  // Counts bytes, including any "./" the caller has put before a bare name. A path of exactly
  // kPlayPathMax bytes still passes.
  if (path.size() > kPlayPathMax)
    return bad(message, "--play: der Pfad ist länger als " + std::to_string(kPlayPathMax) +
                            " Zeichen: " + path);
  // stat follows links, so a link to a regular file is accepted.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return bad(message, "--play: Aufzeichnung \"" + path + "\" nicht gefunden (" +
                            std::strerror(errno) + ")");
  if (S_ISDIR(st.st_mode))
    return bad(message, "--play: \"" + path + "\" ist ein Verzeichnis, keine Aufzeichnung");
  if (!S_ISREG(st.st_mode))
    return bad(message, "--play: \"" + path + "\" ist keine gewöhnliche Datei");
  return true;
}

}  // namespace

bool command_line_parse(int argc, char** argv, CommandLine& line, std::string& message) {
  line = {};
  // The help is shown whatever else the line holds.
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      line.help = true;
      return true;
    }
  bool home_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--demo") {
      line.demo = true;
      continue;
    }
    if (a.rfind("--home=", 0) == 0) {
      // Skips the seven characters of "--home=". An empty rest is kept for now and refused after
      // the loop.
      line.home = a.substr(7);
      home_given = true;
      continue;
    }
    // Points at the member the next argument goes into. Once the following line has refused
    // unknown options, null can only mean --after, whose value is a number.
    std::string* value = a == "--play"       ? &line.play
                         : a == "--snapshot" ? &line.snapshot
                         : a == "--macro"    ? &line.macro
                         : a == "--home"     ? &line.home
                                             : nullptr;
    if (!value && a != "--after") return bad(message, "unbekannte Option \"" + a + "\"");
    if (i + 1 >= argc) return bad(message, a + " braucht einen Wert");
    // The next argument is taken as the value whatever it looks like: in "--play --demo" the
    // second word is a file name, not an option.
    const char* text = argv[++i];
    if (!value) {
      double seconds = 0;
      if (!parse_seconds(text, seconds))
        return bad(message, std::string("--after erwartet Sekunden, eine Zahl von 0 bis ") +
                                "31536000, nicht \"" + text + "\"");
      line.after = seconds;
      continue;
    }
    if (!*text) return bad(message, a + " braucht einen Wert, nicht \"\"");
    *value = text;
    home_given = home_given || value == &line.home;
  }
  // An empty directory can only come from "--home=" here, since the two-word form refuses an empty
  // value above. The flag tells this case from a line without --home.
  if (home_given && line.home.empty())
    return bad(message, "--home braucht ein Verzeichnis, nicht \"\"");
  if (line.demo && !line.play.empty())
    return bad(message, "--demo und --play schließen einander aus: nur eines angeben");
  // A bare name would be looked for in the home first: the file meant is the one here.
  if (!line.play.empty() && line.play.find('/') == std::string::npos) line.play = "./" + line.play;
  // Runs after the "./" was added, so the length and the file are checked for the path that is
  // kept.
  if (!line.play.empty() && !check_play(line.play, message)) return false;
  // Tests whether the option was given, not its value, so "--after 0" counts as given here and
  // below.
  if (line.after && line.snapshot.empty())
    return bad(message, "--after gilt nur zusammen mit --snapshot");
  if (!line.snapshot.empty() && !line.demo && line.play.empty() && !line.after)
    return bad(message,
               "--snapshot ohne --play oder --demo braucht --after SEK: ohne Wiedergabe gibt "
               "es kein Ende, an dem die Seite aufgenommen würde");
  return true;
}

}  // namespace zeti_qt
