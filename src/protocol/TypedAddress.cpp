/*
 * Parses MAC and IPv4 addresses typed by hand, after trimming spaces and tabs from both ends. Both
 * parsers build their result in a local value and write the caller's out only once the whole text
 * is accepted, so a refusal leaves out unchanged.
 */
#include "protocol/TypedAddress.h"

#include <algorithm>
#include <cstring>

#include "text/HexDigit.h"

const char* const kTypedMACAddressForm =
    "Please enter the MAC address as six hexadecimal pairs, like 00-1A-2B-3C-4D-5E.";

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

bool ParseTypedMACAddress(std::string_view text, BYTE out[6]) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

  BYTE bytes[6] = {};
  // Twelve characters with no separator are read as six digit pairs, as in "001A2B3C4D5E"; twelve
  // characters that contain a separator go to the grouped form instead.
  if (text.size() == 12 && text.find_first_of("-:") == std::string_view::npos) {
    for (std::size_t i = 0; i < 6; ++i) {
      const int high = HexDigitValue(text[2 * i]);
      const int low = HexDigitValue(text[2 * i + 1]);
      if (high < 0 || low < 0) return false;
      bytes[i] = static_cast<BYTE>(high * 16 + low);
    }
  } else {
    const std::size_t first = text.find_first_of("-:");
    if (first == std::string_view::npos) return false;
    const char separator = text[first];
    std::size_t group = 0;
    std::size_t pos = 0;
    while (true) {
      const std::size_t end = std::min(text.find(separator, pos), text.size());
      const std::string_view piece = text.substr(pos, end - pos);
      // The group count is checked before writing, so a seventh group is refused without running
      // past bytes. An empty piece refuses doubled or trailing separators such as "00--11".
      if (group == 6 || piece.empty() || piece.size() > 2) return false;
      int value = 0;
      for (char c : piece) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return false;  // also a separator of the other kind
        value = value * 16 + digit;
      }
      bytes[group++] = static_cast<BYTE>(value);
      if (end == text.size()) break;
      pos = end + 1;
    }
    if (group != 6) return false;
  }
  std::memcpy(out, bytes, sizeof bytes);
  return true;
}

bool ParseTypedIPAddress(std::string_view text, std::uint32_t& out) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::uint32_t address = 0;
  std::size_t pos = 0;
  for (int field = 0; field < 4; ++field) {
    if (field > 0) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
    const std::size_t start = pos;
    unsigned value = 0;
    // A field takes at most three digits: "1234" stops after 123 and then fails on the "4" where a
    // dot is due.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3)
      value = value * 10 + static_cast<unsigned>(text[pos++] - '0');
    const std::size_t digits = pos - start;
    // Refuses an empty field, any value of 256 or above, and a leading zero such as "01"; "0"
    // alone passes.
    if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return false;
    address = (address << 8) | value;
  }
  if (pos != text.size()) return false;
  out = address;
  return true;
}
