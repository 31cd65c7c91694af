/*
 * Works on UTF-8 bytes. AppendValid walks lead bytes through RuleFor's table, and copies a
 * sequence only when its continuations fit. CharStart looks back at most three bytes for a lead,
 * and PrefixLength and CharCount are built on it. Decode and ControlLength assume text that
 * AppendValid has already repaired; Decode only bounds-checks the length.
 */
#include "text/Utf8.h"

namespace utf8 {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Continuation bytes have the top bits 10, so 0x80..0xBF.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0u) == 0x80u;
}

struct LeadRule {
  int continuations;  // bytes that must follow
  unsigned char low;  // range of the first of them; the others are 0x80..0xBF
  unsigned char high;
};

// The well-formed UTF-8 table: overlong forms, surrogates and code points above U+10FFFF are
// ruled out by the narrowed range of the second byte.
bool RuleFor(unsigned char lead, LeadRule& rule) {
  // For example, E0 needs a second byte of A0..BF, which rules out overlong forms below U+0800. ED
  // stops at 9F, before the surrogates, and F4 stops at 8F, capping at U+10FFFF. C0, C1 and F5..FF
  // have no rule.
  if (lead >= 0xC2 && lead <= 0xDF)
    rule = {1, 0x80, 0xBF};
  else if (lead == 0xE0)
    rule = {2, 0xA0, 0xBF};
  else if (lead == 0xED)
    rule = {2, 0x80, 0x9F};
  else if (lead >= 0xE1 && lead <= 0xEF)
    rule = {2, 0x80, 0xBF};
  else if (lead == 0xF0)
    rule = {3, 0x90, 0xBF};
  else if (lead >= 0xF1 && lead <= 0xF3)
    rule = {3, 0x80, 0xBF};
  else if (lead == 0xF4)
    rule = {3, 0x80, 0x8F};
  else
    return false;
  return true;
}

std::size_t LengthOfLead(unsigned char lead) {
  // Judges by the lead's top bits only, with no validation. A continuation byte yields 2 here,
  // which CharStart treats as a lead that cannot reach pos.
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

void AppendValid(std::string& out, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out += bytes[i++];
      continue;
    }
    LeadRule rule{};
    if (!RuleFor(lead, rule)) {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    int taken = 0;
    // The first continuation checks the narrowed range and the rest check 80..BF. A byte out of
    // range stops the sequence without being consumed.
    while (taken < rule.continuations && end < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[end]);
      const unsigned char low = taken == 0 ? rule.low : 0x80;
      const unsigned char high = taken == 0 ? rule.high : 0xBF;
      if (c < low || c > high) break;
      ++end;
      ++taken;
    }
    if (taken == rule.continuations)
      out.append(bytes.substr(i, end - i));
    else
      out += kReplacement;  // one for the whole broken start; the next byte starts afresh
    // For example, E2 82 41 gives one U+FFFD for E2 82, and then 41 is read afresh as ASCII.
    i = end;
  }
}

std::string Valid(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendValid(out, bytes);
  return out;
}

bool Append(std::string& out, unsigned cp) {
  // Surrogates cannot be encoded in UTF-8, so nothing is appended for them.
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    return false;
  }
  return true;
}

std::size_t CharStart(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  // A character is at most four bytes; a longer run of continuation bytes is malformed and
  // each of its bytes stands alone.
  std::size_t start = pos;
  // Backs up over at most three continuation bytes, since a character is at most four bytes.
  for (int back = 0;
       back < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(text[start])); ++back)
    --start;
  const auto lead = static_cast<unsigned char>(text[start]);
  // The lead counts only if its length reaches pos. In E2 82 AC, pos 2 gives start 0, because 0 +
  // 3 > 2. A fifth trailing continuation keeps pos.
  return (IsContinuation(lead) || start + LengthOfLead(lead) <= pos) ? pos : start;
}

std::size_t PrefixLength(std::string_view text, std::size_t maxBytes) {
  // Text that already fits is returned whole. Otherwise the cut is at maxBytes, moved back to the
  // start of the character found there.
  if (text.size() <= maxBytes) return text.size();
  return CharStart(text, maxBytes);
}

std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (CharStart(text, i) == i) ++n;
  return n;
}

unsigned Decode(std::string_view text, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  length = LengthOfLead(lead);
  // A sequence cut by the end of the text is read as its single lead byte.
  if (i + length > text.size()) length = 1;
  // The lead's payload bits: for length 3, 0xFF >> 4 = 0x0F keeps four bits.
  unsigned cp = length == 1 ? lead : (lead & (0xFFu >> (length + 1)));
  for (std::size_t k = 1; k < length; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  return cp;
}

std::size_t ControlLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  // C0 is 0x00..0x1F and DEL is 0x7F.
  if (c < 0x20 || c == 0x7F) return 1;
  if (c == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

}  // namespace utf8
