/*
 * Walks the resource table's strings, menu texts and dialog texts with small visitor templates.
 * One walk collects the texts a catalog must translate; the other replaces menu and dialog texts
 * with their translations. Both walks skip empty texts, fixed texts, separators and icon controls'
 * resource references, so they see the same menu and dialog texts.
 */
#include "platform/system/ResourceTexts.h"

#include <set>
#include <utility>

#include "platform/system/Resources.h"
#include "platform/system/Translation.h"
#include "platform/win/dialog_controls.h"

namespace {

// An icon control's text names its icon resource ("#128").
bool IsIconReference(const DialogItemTemplate& item) {
  // SS_TYPEMASK isolates the static control's type from its other style bits, so an SS_ICON
  // control with extra flags still matches.
  return item.className == "Static" && (item.style & SS_TYPEMASK) == SS_ICON;
}

template <typename Visit>
void ForEachMenuText(MenuResource& menu, const Visit& visit) {
  // The top container's own text is visited too; when it is empty, IsTranslatable drops it.
  if (!menu.separator) visit(menu.text);
  for (MenuResource& item : menu.items) ForEachMenuText(item, visit);
}

template <typename Visit>
void ForEachDialogText(DialogTemplate& dialog, const Visit& visit) {
  visit(dialog.title);
  for (DialogItemTemplate& item : dialog.items)
    if (!IsIconReference(item)) visit(item.text);
}

}  // namespace

std::set<std::string>& FixedTexts() {
  // A function-local static is built on first use, so start-up code can fill it before any lookup.
  static std::set<std::string> texts;
  return texts;
}

bool IsTranslatable(const std::string& text) {
  return !text.empty() && FixedTexts().count(text) == 0;
}

std::string AfxLoadSourceString(UINT id) {
  const auto& strings = ResourceTable::Get().strings;
  auto it = strings.find(id);
  return it == strings.end() ? std::string() : it->second;
}

std::vector<ResourceText> TranslatableTexts() {
  std::vector<ResourceText> texts;
  std::set<std::pair<std::string, std::string>> seen;
  // add(context) returns a visitor bound to one context. A text found in both Menus and Dialogs is
  // listed once per context, but repeats within one context are listed only once.
  auto add = [&](const char* context) {
    return [&texts, &seen, context](std::string& text) {
      // emplace reports false for a pair already seen, which drops the duplicate.
      if (IsTranslatable(text) && seen.emplace(context, text).second)
        texts.push_back(ResourceText{context, text});
    };
  };
  ResourceTable& table = ResourceTable::Get();
  for (auto& entry : table.strings) add(kStringTableContext)(entry.second);
  for (auto& entry : table.menus) ForEachMenuText(entry.second, add(kMenusContext));
  for (auto& entry : table.dialogs) ForEachDialogText(entry.second, add(kDialogsContext));
  return texts;
}

void TranslateMenusAndDialogs(TranslationService& translator) {
  auto in = [&translator](const char* context) {
    return [&translator, context](std::string& text) {
      // Writes the translation over the table's text. Strings are not touched here, since
      // AfxLoadString translates them as they are read.
      if (IsTranslatable(text)) text = translator.Translate(context, text);
    };
  };
  ResourceTable& table = ResourceTable::Get();
  for (auto& entry : table.menus) ForEachMenuText(entry.second, in(kMenusContext));
  for (auto& entry : table.dialogs) ForEachDialogText(entry.second, in(kDialogsContext));
}
