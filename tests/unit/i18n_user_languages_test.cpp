// Which catalogs the locale variables ask for.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/system/UserLanguages.h"

namespace {

// One environment and the catalogs it should give, in order; an empty list means the texts are
// used as written.
struct Case {
  const char* what;
  std::map<std::string, std::string> environment;
  std::vector<std::string> languages;
};

// Hands UserLanguages a lookup over the map in place of the process environment; a name missing
// from the map reads as unset (nullptr), and the returned pointers stay valid because the map
// outlives the call.
std::vector<std::string> LanguagesOf(const std::map<std::string, std::string>& environment) {
  return UserLanguages([&environment](const char* name) -> const char* {
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  });
}

// For example, LANGUAGE "zh_TW:de" with LANG "fr_FR.UTF-8" yields zh_TW and de first, then fr_FR
// followed by its bare language fr.
TEST(UserLanguages, FollowTheLocaleVariablesInTheirOrder) {
  const Case cases[] = {
      {"nothing set: the texts as written", {}, {}},
      {"C and POSIX: the texts as written", {{"LANG", "C.UTF-8"}, {"LC_ALL", "POSIX"}}, {}},
      {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
      {"LC_MESSAGES before LANG",
       {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}},
       {"zh_TW"}},
      {"LC_ALL before LC_MESSAGES",
       {{"LC_ALL", "de_AT.UTF-8@euro"}, {"LC_MESSAGES", "zh_TW.UTF-8"}},
       {"de_AT", "de"}},
      {"an empty variable counts as unset", {{"LC_ALL", ""}, {"LANG", "de_CH"}}, {"de_CH", "de"}},
      {"LANGUAGE first, the locale after it",
       {{"LANGUAGE", "zh_TW:de"}, {"LANG", "fr_FR.UTF-8"}},
       {"zh_TW", "de", "fr_FR", "fr"}},
      {"LANGUAGE even under a C locale", {{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, {"de"}},
      {"empty entries of LANGUAGE are skipped", {{"LANGUAGE", ":de::"}}, {"de"}},
      {"each language once", {{"LANGUAGE", "de_DE:de"}, {"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
      {"Traditional Chinese by any of its names",
       {{"LANGUAGE", "zh_HK:zh-Hant:zh_Hant_TW:zh_MO.UTF-8"}},
       {"zh_TW"}},
      {"Simplified Chinese is not read from the Traditional catalog",
       {{"LANG", "zh_CN.UTF-8"}},
       {"zh_CN"}},
  };
  // The whole ordered list is compared, so an extra, missing or reordered catalog fails, and the
  // message names the case.
  for (const Case& c : cases) EXPECT_EQ(LanguagesOf(c.environment), c.languages) << c.what;
}

}  // namespace
