// Which catalogs the user's locale asks for, in the order of preference: LANGUAGE (a list
// separated by colons) first, then the first set of LC_ALL, LC_MESSAGES and LANG.
#pragma once

#include <functional>
#include <string>
#include <vector>

// getenv reads one variable, null when unset. Each language comes as its catalog's names
// from the most to the least specific ("de_AT.UTF-8": "de_AT", "de"); Traditional Chinese by
// any of its names is "zh_TW". Empty for the C and POSIX locales (English, the texts as they
// are written).
std::vector<std::string> UserLanguages(const std::function<const char*(const char*)>& getenv);
