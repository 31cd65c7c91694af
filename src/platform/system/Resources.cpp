/*
 * Holds the one resource table and loads strings from it. A loaded string is translated into the
 * installed translator's language when a translator is set.
 */
#include "Resources.h"

#include "platform/system/ResourceTexts.h"
#include "platform/system/Translation.h"

ResourceTable& ResourceTable::Get() {
  static ResourceTable table;
  return table;
}

bool AfxLoadString(UINT id, std::string& out) {
  auto& strings = ResourceTable::Get().strings;
  auto it = strings.find(id);
  if (it == strings.end()) {
    out.clear();
    return false;
  }
  out = it->second;
  // Empty and fixed strings stay as the table holds them, as does every string when no translator
  // is installed.
  if (TranslationService* translator = AfxTranslator();
      translator != nullptr && IsTranslatable(out))
    out = translator->Translate(kStringTableContext, out);
  return true;
}

// A missing id gives an empty string, because the other overload clears out.
std::string AfxLoadString(UINT id) {
  std::string s;
  AfxLoadString(id, s);
  return s;
}
