// The window's texts in the user's language, from the program's catalog (lanorix_<lang>.qm)
// and, for the toolkit's own buttons and dialogs, Qt's catalog of the same language.
#pragma once

#include <QStringList>
#include <QTranslator>
#include <string>
#include <vector>

#include "platform/system/Translation.h"

class QtTranslationService final : public TranslationService {
 public:
  QtTranslationService() = default;
  // Takes its catalogs out of the application again.
  ~QtTranslationService() override;
  QtTranslationService(const QtTranslationService&) = delete;
  QtTranslationService& operator=(const QtTranslationService&) = delete;
  // Next to the program (a build tree) and in the installed data folder.
  static QStringList CatalogFolders();
  // Loads the program's catalog of the first of the languages that has one in a folder, and
  // installs it, with Qt's catalog of that language, into the application. False when none of
  // them has a catalog: the texts stay as written.
  bool Load(const std::vector<std::string>& languages, const QStringList& folders);
  std::string Translate(const char* context, const std::string& text) override;
  // The language whose catalog was loaded ("de", "zh_TW"); empty before.
  const std::string& Language() const { return m_language; }

 private:
  QTranslator m_program;
  QTranslator m_toolkit;
  std::string m_language;
};
