/*
 * Writes text as a quoted JSON string. The bytes are first repaired as UTF-8, then quotes,
 * backslashes, C0/C1 controls and U+2028/U+2029 are escaped.
 */
#include "text/JsonText.h"

#include <cstdio>

#include "text/Utf8.h"

void AppendJsonString(std::string& out, std::string_view text) {
  const std::string good = utf8::Valid(text);
  const std::string_view s = good;
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    char escaped[8];
    if (const std::size_t n = utf8::ControlLength(s, i)) {
      const unsigned code = n == 1 ? static_cast<unsigned char>(s[i])
                                   : static_cast<unsigned char>(s[i + 1]);  // U+0080..U+009F
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      out += escaped;
      i += n;
    } else if (s[i] == '"' || s[i] == '\\') {
      out += '\\';
      out += s[i++];
    } else if (s.compare(i, 3, "\xE2\x80\xA8") == 0 || s.compare(i, 3, "\xE2\x80\xA9") == 0) {
      out += s[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 3;
    } else {
      out += s[i++];
    }
  }
  out += '"';
}

std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}
