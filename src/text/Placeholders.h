// Loaded texts with numbered places for words: the one way the program fills them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// text with each %1 to %9 replaced by that argument, once: a loaded text is never a format,
// and an argument is never read for placeholders. A number without an argument stays as it is.
std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args);
