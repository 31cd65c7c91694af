#include "platform/system/UserLanguages.h"

#include <algorithm>

namespace {

std::string Variable(const std::function<const char*(const char*)>& getenv, const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// "zh_TW.UTF-8@variant" -> "zh_TW"; "zh-Hant-HK" -> "zh_Hant_HK".
std::string WithoutCodeset(std::string locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::replace(locale.begin(), locale.end(), '-', '_');
  return locale;
}

// Chinese in Taiwan, Hong Kong and Macao, or named by its script, is written in Traditional
// characters: one catalog serves them all. Other Chinese is not read from it.
bool IsTraditionalChinese(const std::string& locale) {
  if (locale.rfind("zh_", 0) != 0) return false;
  for (const char* part : {"_TW", "_HK", "_MO", "_Hant"})
    if (locale.find(part) != std::string::npos) return true;
  return false;
}

void AddLanguage(std::vector<std::string>& out, const std::string& locale) {
  const std::string name = WithoutCodeset(locale);
  if (name.empty() || name == "C" || name == "POSIX") return;
  std::vector<std::string> names;
  if (IsTraditionalChinese(name)) {
    names.push_back("zh_TW");
  } else {
    names.push_back(name);
    const std::string::size_type cut = name.find('_');
    if (cut != std::string::npos && name.rfind("zh", 0) != 0) names.push_back(name.substr(0, cut));
  }
  for (const std::string& n : names)
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
}

}  // namespace

std::vector<std::string> UserLanguages(const std::function<const char*(const char*)>& getenv) {
  std::vector<std::string> languages;
  // The first locale variable that is set decides, as for any program; a C locale there does
  // not silence LANGUAGE, so that LANGUAGE=de alone is enough to ask for German.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Variable(getenv, name);
    if (!locale.empty()) break;
  }
  const std::string list = Variable(getenv, "LANGUAGE");
  for (std::string::size_type at = 0; at <= list.size();) {
    std::string::size_type end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    AddLanguage(languages, list.substr(at, end - at));
    at = end + 1;
  }
  AddLanguage(languages, locale);
  return languages;
}
