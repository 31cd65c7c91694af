// The texts of the resource table that a catalog translates, and their translation in place
// for menus and dialog templates (strings are translated as AfxLoadString loads them).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/win/win.h"

class TranslationService;

inline constexpr const char* kStringTableContext = "StringTable";
inline constexpr const char* kMenusContext = "Menus";
inline constexpr const char* kDialogsContext = "Dialogs";

struct ResourceText {
  const char* context;
  std::string text;
};

// Texts shown as they are in every language: names, the version, texts that are recorded.
std::set<std::string>& FixedTexts();

// Neither empty nor one of the fixed texts.
bool IsTranslatable(const std::string& text);

// A string as the table holds it, whatever the language, for what programs read (a file's
// headings); empty when the table has no such string.
std::string AfxLoadSourceString(UINT id);

// Every translatable text of the table once per context, in table order: what the catalogs
// must hold.
std::vector<ResourceText> TranslatableTexts();

// Puts the menus' and dialog templates' texts into the translator's language; their windows
// and the Qt widgets that show them read the table as it is.
void TranslateMenusAndDialogs(TranslationService& translator);
