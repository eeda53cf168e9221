// zeti: the program. Command line (see command_line.h): --home DIR, --demo, --play FILE,
// --snapshot FILE.png [--after SECONDS], --macro NAME.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line.h"
#include "main_window.h"
#include "platform/home.h"
#include "platform/home_defaults.h"
#include "qt_text.h"
#include "session/macro_files.h"

namespace {

const char kUsage[] =
    "Aufruf: zeti [--home VERZ] [--demo | --play AUFZEICHNUNG] [--snapshot BILD.png [--after "
    "SEK]]\n"
    "  --home VERZ        das Zeti-Verzeichnis (sonst $ZETI_HOME, $XDG_DATA_HOME/zeti)\n"
    "  --demo             spielt die mitgelieferte Demo-Aufzeichnung Seite für Seite (TER: "
    "weiter)\n"
    "  --play DATEI       spielt eine Aufzeichnung mit dem Logfile-Treiber\n"
    "  --snapshot DATEI   schreibt die Seite als PNG, wenn die Wiedergabe endet, und beendet\n"
    "  --after SEK        ... stattdessen nach so vielen Sekunden, was auch läuft (ohne\n"
    "                     --play oder --demo nötig)\n"
    "  --macro NAME       führt das Makro NAME des Makroverzeichnisses nach dem Start aus\n";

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
  // The line is checked before the application is made: the help and the errors need
  // no display.
  zeti_qt::CommandLine line;
  std::string error;
  if (!zeti_qt::command_line_parse(argc, argv, line, error)) {
    std::fprintf(stderr, "zeti: %s\n\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (line.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QApplication app(argc, argv);
  // The program speaks German, so Qt's own dialogs (files, colours) do too, whatever the
  // locale; without the translation package they stay English.
  QTranslator qt_german;
  if (qt_german.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qt_german);
  const auto home = zeti::home_resolve(line.home, zeti::home_environment());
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
  // A new home gets them too: the fonts under FONTS/, the demo as ZETI0001.LOG, the
  // guide and the modem list.
  if (zeti::home_ensure(*home) &&
      !zeti::home_install_defaults(home->dir, fonts, demo_file,
                                   {data + "/ZETI.DOC", data + "/MODEMS.DBF"}))
    std::fprintf(stderr, "zeti: nicht alle Vorgaben konnten nach %s kopiert werden\n",
                 home->dir.c_str());
  options.font_dir = first_existing({home->dir + "/FONTS/CPT12X10.FNT", fonts + "/CPT12X10.FNT"});
  options.font_dir = options.font_dir.substr(0, options.font_dir.rfind('/'));
  options.fallback_font_dir = fonts;  // for a broken file of the home's
  options.play = line.demo ? demo_file : line.play;
  // A demo runs page by page on screen, straight through for a snapshot.
  options.step_pages = line.demo && line.snapshot.empty();
  options.macro = line.macro;

  zeti_qt::MainWindow window;
  zeti_qt::WindowOptions window_options{line.snapshot, line.after.value_or(-1)};
  std::string message;
  if (!window.start(options, window_options, message)) {
    // The core's texts are in the program's code page; the terminal takes UTF-8.
    std::fprintf(stderr, "zeti: %s\n", zeti_qt::from_cp1252(message).toUtf8().constData());
    if (QGuiApplication::platformName() != "offscreen")
      QMessageBox::critical(nullptr, "Zeti", zeti_qt::from_cp1252(message));
    return 1;
  }
  // The macro directory is known once the settings are read.
  if (!line.macro.empty()) {
    const std::string path =
        zeti::macro_file_path(window.core().session, zeti::with_macro_extension(line.macro));
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
      std::fprintf(stderr, "zeti: --macro: das Makro \"%s\" gibt es nicht (%s)\n",
                   line.macro.c_str(), path.c_str());
      return 2;
    }
  }
  window.show();
  const int rc = app.exec();
  return rc ? rc : window.exit_code();
}
