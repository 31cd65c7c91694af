// The save-as dialog on Qt: a QFileDialog with the request's title, proposed name, file types
// and default extension. The extension follows the type the user picks, and the dialog asks
// before it replaces a file. It opens in the folder of the last file chosen in it, else in the
// current folder.
#pragma once

#include <QStringList>

#include "platform/system/Services.h"

class QWidget;

class QtSaveFileDialog final {
 public:
  // Runs the dialog modally (a nested event loop); true with request.fileName the chosen path.
  static bool Run(QWidget* owner, SaveFileRequest& request);
  // "CSV (*.csv)|*.csv|JSON (*.json)|*.json||" as Qt's name filters: "CSV (*.csv)", ...
  static QStringList NameFilters(const std::string& filter);
  // The extension of a name filter's first pattern ("json" of "JSON (*.json)"), empty for "*".
  static QString ExtensionOf(const QString& nameFilter);
};
