/*
 * Finds the program's catalog for the first language that has one and installs it, with Qt's own
 * catalog of that language, into the application. Load tries the languages in order and, for each,
 * the folders in order, stopping at the first file that loads. Translate reads only the program's
 * catalog, and the destructor takes both translators out again.
 */
#include "platform/qt/QtTranslationService.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QStringList QtTranslationService::CatalogFolders() {
  const QString here = QCoreApplication::applicationDirPath();
  return {here + QStringLiteral("/translations"),
          here + QStringLiteral("/../share/lanorix/translations")};
}

QtTranslationService::~QtTranslationService() {
  // Both are removed even when Load never installed them.
  QCoreApplication::removeTranslator(&m_toolkit);
  QCoreApplication::removeTranslator(&m_program);
}

bool QtTranslationService::Load(const std::vector<std::string>& languages,
                                const QStringList& folders) {
  for (const std::string& language : languages) {
    const QString name = QStringLiteral("lanorix_") + QString::fromStdString(language);
    for (const QString& folder : folders) {
      if (!m_program.load(name, folder)) continue;
      // The catalog's own language: "de_DE" finds lanorix_de.qm, which is "de".
      m_language = m_program.language().isEmpty() ? language : m_program.language().toStdString();
      QCoreApplication::installTranslator(&m_program);
      // The toolkit's catalog may be missing (another package); its buttons then stay English.
      if (m_toolkit.load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_toolkit);
      // Later languages are not tried once one catalog has loaded, even if Qt's catalog for it was
      // missing.
      return true;
    }
  }
  return false;
}

std::string QtTranslationService::Translate(const char* context, const std::string& text) {
  const QString translated = m_program.translate(context, text.c_str());
  // An empty result means the catalog has no translation, so the original text is returned.
  return translated.isEmpty() ? text : translated.toStdString();
}
