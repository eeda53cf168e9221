// zeti: the program. Command line: --home DIR, --demo, --play FILE, --snapshot FILE.png
// [--after SECONDS].
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <string>

#include "main_window.h"
#include "platform/home.h"
#include "platform/home_defaults.h"
#include "qt_text.h"

namespace {

const char kUsage[] =
    "Aufruf: zeti [--home VERZ] [--demo | --play AUFZEICHNUNG] [--snapshot BILD.png [--after "
    "SEK]]\n"
    "  --home VERZ        das Zeti-Verzeichnis (sonst $ZETI_HOME, $XDG_DATA_HOME/zeti)\n"
    "  --demo             spielt die mitgelieferte Demo-Aufzeichnung Seite fuer Seite (TER: "
    "weiter)\n"
    "  --play DATEI       spielt eine Aufzeichnung mit dem Logfile-Treiber\n"
    "  --snapshot DATEI   schreibt die Seite als PNG, wenn die Wiedergabe endet, und beendet\n"
    "  --after SEK        ... stattdessen nach so vielen Sekunden (etwa bei einer Verbindung)\n"
    "  --macro NAME       fuehrt das Makro NAME des Makroverzeichnisses nach dem Start aus\n";

// The program's data: installed beside the binary, else in the build tree.
std::string data_dir() {
  const QString installed = QCoreApplication::applicationDirPath() + "/../share/zeti";
  if (QFileInfo::exists(installed + "/ZETI.RES"))
    return QDir(installed).absolutePath().toStdString();
  return ZETI_BUILD_DIR;
}

std::string first_existing(std::initializer_list<std::string> paths) {
  for (const std::string& p : paths)
    if (QFileInfo::exists(QString::fromStdString(p))) return p;
  return *paths.begin();
}

}  // namespace

int main(int argc, char** argv) {
  // The help needs no display, so it comes before the application is made.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  QApplication app(argc, argv);
  std::string play, snapshot, macro;
  double after = 0;
  bool demo = false, step = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    if (a == "--demo") {
      demo = true;
    } else if (a == "--play" && value) {
      play = argv[++i];
    } else if (a == "--snapshot" && value) {
      snapshot = argv[++i];
    } else if (a == "--macro" && value) {
      macro = argv[++i];
    } else if (a == "--after" && value) {
      after = std::atof(argv[++i]);
    } else if (a == "--home" && value) {
      ++i;  // read by home_option
    } else if (a.rfind("--home=", 0) == 0) {
    } else {
      std::fprintf(stderr, "zeti: unbekannte Option \"%s\"\n\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  const auto home = zeti::home_resolve(zeti::home_option(argc, argv), zeti::home_environment());
  if (!home) {
    std::fprintf(stderr, "zeti: kein Zeti-Verzeichnis: --home angeben oder $ZETI_HOME setzen\n");
    return 2;
  }
  const std::string data = data_dir();
  zeti::StartOptions options;
  options.home = home->dir;
  options.resource_file = data + "/ZETI.RES";
  // The installed fonts (or those of the build tree) and the demo recording.
  std::string fonts = first_existing({data + "/FONTS/CPT12X10.FNT", data + "/fonts/CPT12X10.FNT"});
  fonts = fonts.substr(0, fonts.rfind('/'));
  const std::string demo_file = first_existing(
      {data + "/demo/ZETI0001.LOG", std::string(ZETI_BUILD_DIR) + "/demo/ZETI0001.LOG"});
  // A new home gets them too: the fonts under FONTS/, the demo as ZETI0001.LOG.
  if (zeti::home_ensure(*home) && !zeti::home_install_defaults(home->dir, fonts, demo_file))
    std::fprintf(stderr, "zeti: nicht alle Vorgaben konnten nach %s kopiert werden\n",
                 home->dir.c_str());
  options.font_dir = first_existing({home->dir + "/FONTS/CPT12X10.FNT", fonts + "/CPT12X10.FNT"});
  options.font_dir = options.font_dir.substr(0, options.font_dir.rfind('/'));
  if (demo) {
    play = demo_file;
    step = snapshot.empty();  // page by page on screen; straight through for a snapshot
  }
  options.play = play;
  options.step_pages = step;
  options.macro = macro;

  zeti_qt::MainWindow window;
  zeti_qt::WindowOptions window_options{snapshot, after};
  std::string message;
  if (!window.start(options, window_options, message)) {
    std::fprintf(stderr, "zeti: %s\n", message.c_str());
    if (QGuiApplication::platformName() != "offscreen")
      QMessageBox::critical(nullptr, "Zeti", zeti_qt::from_cp1252(message));
    return 1;
  }
  window.show();
  const int rc = app.exec();
  return rc ? rc : window.exit_code();
}
