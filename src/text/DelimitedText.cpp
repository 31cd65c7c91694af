/*
 * Writes one field of TSV or CSV text. Both first repair the UTF-8 and replace each control
 * character with U+FFFD; CSV then quotes only where needed.
 */
#include "text/DelimitedText.h"

#include "text/Utf8.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

void AppendTsvField(std::string& out, std::string_view text) {
  // Validating first means ControlLength sees well-formed text, so a C1 control is only ever its
  // two-byte form.
  const std::string good = utf8::Valid(text);
  const std::string_view s = good;
  for (std::size_t i = 0; i < s.size();) {
    if (const std::size_t n = utf8::ControlLength(s, i)) {
      out += kReplacement;
      i += n;
    } else {
      out += s[i++];
    }
  }
}

void AppendCsvField(std::string& out, std::string_view text) {
  std::string plain;
  AppendTsvField(plain, text);
  if (plain.find_first_of(",\"") == std::string::npos) {
    out += plain;
    return;
  }
  out += '"';
  for (char c : plain) {
    // Each quote is doubled, so a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}
