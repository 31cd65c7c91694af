/*
 * Runs a modal save dialog built from a request and writes the chosen path back into it.
 * NameFilters turns the request's pipe-separated description and pattern pairs into Qt filters,
 * and ExtensionOf takes the first pattern's extension from one. Run uses both to keep the default
 * suffix and the typed name in step with the picked type. A static folder, remembered across
 * calls, decides where the next dialog opens.
 */
#include "QtSaveFileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The folder of the last file chosen, for the next dialog: as the platform's dialog keeps it.
QString& LastFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QStringList QtSaveFileDialog::NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromUtf8(filter.c_str()).split('|');
  QStringList filters;
  // Walks the parts as description and pattern pairs: an odd last part has no pattern and is
  // dropped, and an empty description ends the list, so the parts "CSV (*.csv)", "*.csv", "", ""
  // stop at the third.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    if (description.isEmpty()) break;
    // Qt reads the patterns from the parentheses; a description without them gets them.
    QString patterns = parts[i + 1];
    // Qt separates patterns with spaces: "*.txt;*.log" becomes "*.txt *.log".
    patterns.replace(';', ' ');
    filters << (description.contains('(') ? description : description + " (" + patterns + ")");
  }
  return filters;
}

QString QtSaveFileDialog::ExtensionOf(const QString& nameFilter) {
  // Captures the text after the first "*." up to a space, ")" or ";", so "JSON (*.json)" gives
  // "json"; a bare "*" has no match and gives an empty string.
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ );]+)"));
  const QRegularExpressionMatch match = pattern.match(nameFilter);
  return match.hasMatch() ? match.captured(1) : QString();
}

bool QtSaveFileDialog::Run(QWidget* owner, SaveFileRequest& request) {
  QFileDialog dialog(owner, QString::fromUtf8(request.title.c_str()));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromUtf8(request.defaultExtension.c_str()));
  // Picking a type changes the extension of the name typed so far when it is another type's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, filters](const QString& picked) {
                     const QString extension = ExtensionOf(picked);
                     if (extension.isEmpty()) return;
                     dialog.setDefaultSuffix(extension);
                     const QFileInfo typed(dialog.selectedFiles().value(0));
                     for (const QString& other : filters) {
                       const QString old = ExtensionOf(other);
                       // Only a typed suffix that is another filter's extension is replaced: with
                       // CSV and JSON filters and "data.csv" typed, picking JSON selects
                       // "data.json", while "data.txt" stays as it is.
                       if (old.isEmpty() || old == extension ||
                           typed.suffix().compare(old, Qt::CaseInsensitive) != 0)
                         continue;
                       dialog.selectFile(typed.completeBaseName() + "." + extension);
                       break;
                     }
                   });
  const QFileInfo proposed(QString::fromUtf8(request.fileName.c_str()));
  QString folder = proposed.path();
  // A proposed name that is absolute keeps its own folder; a relative one opens where the last
  // accepted file was, and with none yet, a bare name's path is ".", the current folder.
  if (proposed.isRelative() && !LastFolder().isEmpty()) folder = LastFolder();
  dialog.setDirectory(folder);
  dialog.selectFile(proposed.fileName());
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  LastFolder() = QFileInfo(chosen.first()).absolutePath();
  // The path goes back to the caller in the local 8-bit file name encoding.
  request.fileName = QFile::encodeName(chosen.first()).toStdString();
  return true;
}
