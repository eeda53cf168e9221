/*
 * Turns a file request into a modal Qt dialog and hands the user's pick back as directory, name
 * and filter number. Each filter pair becomes one Qt filter string, and the list of these strings
 * serves twice: to preselect a filter and to find the chosen one's number afterwards.
 */
#include "file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "qt_text.h"

namespace zeti_qt {

namespace {

// The patterns of the old names are in capitals; files here are mostly named in small
// letters, so each pattern is offered in both.
QString name_filter(const std::pair<std::string, std::string>& f) {
  QStringList patterns;
  // "*.LOG;*.txt" gives "*.LOG *.log *.txt": a pattern already in small letters is listed once.
  for (const QString& p : QString::fromStdString(f.second).split(';', Qt::SkipEmptyParts)) {
    if (!patterns.contains(p)) patterns << p;
    if (!patterns.contains(p.toLower())) patterns << p.toLower();
  }
  return from_cp1252(f.first) + " (" + patterns.join(' ') + ")";
}

}  // namespace

bool run_file_dialog(QWidget* parent, const zeti::FileRequest& request, zeti::FileChoice& choice) {
  QFileDialog dialog(parent, from_cp1252(request.title), QString::fromStdString(request.directory));
  // Qt's own dialog takes its labels from the installed translator; a native one would not.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filters;
  for (const auto& f : request.filters) filters << name_filter(f);
  dialog.setNameFilters(filters);
  // Filter numbers count from 1; one outside the list leaves Qt's default selection.
  if (request.filter >= 1 && request.filter <= filters.size())
    dialog.selectNameFilter(filters[request.filter - 1]);
  if (request.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (request.caller_asks_overwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.default_suffix.empty())
      dialog.setDefaultSuffix(QString::fromStdString(request.default_suffix));
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  // A name with wildcards only filters; another one is offered.
  const QString name = QString::fromStdString(request.name);
  if (!name.contains('*') && !name.contains('?')) dialog.selectFile(name);
  // On cancel, choice keeps its old contents.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QFileInfo chosen(dialog.selectedFiles().first());
  choice.directory = chosen.absolutePath().toStdString();
  choice.name = chosen.fileName().toStdString();
  // indexOf gives -1 for no match, so the sum is 0 and the first filter is reported.
  choice.filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filter < 1) choice.filter = 1;
  return true;
}

}  // namespace zeti_qt
