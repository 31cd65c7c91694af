// The seam through which the window's texts reach the user's language. The Qt backend installs
// a translator for the window; the command line installs none, so its output reads the same
// in every locale.
#pragma once

#include <string>

class TranslationService {
 public:
  virtual ~TranslationService() = default;
  // The text in the user's language, or the text itself where the catalog has none. context
  // names where the text comes from: "StringTable", "Menus", "Dialogs".
  virtual std::string Translate(const char* context, const std::string& text) = 0;
};

// The installed translator; null: every text as written.
TranslationService* AfxTranslator();

// Installs a translator for as long as it lives and puts back the one that was there.
class ScopedTranslator {
 public:
  explicit ScopedTranslator(TranslationService* translator);
  ~ScopedTranslator();
  ScopedTranslator(const ScopedTranslator&) = delete;
  ScopedTranslator& operator=(const ScopedTranslator&) = delete;

 private:
  TranslationService* m_previous;
};
