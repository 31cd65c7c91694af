// UTF-8, the program's one text encoding: making bytes off the wire into well-formed text,
// cutting text without splitting a character, and walking it by code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

// Appends bytes to out, each maximal invalid subsequence (a stray byte, or the start of a
// sequence that ends too early or continues wrongly) replaced by one U+FFFD, so that no text
// in the program holds broken UTF-8.
void AppendValid(std::string& out, std::string_view bytes);
std::string Valid(std::string_view bytes);

// Appends the encoding of a code point; false (nothing appended) for surrogates and values
// beyond U+10FFFF.
bool Append(std::string& out, unsigned codePoint);
// Start of the character that contains byte offset pos (pos itself when it starts one; a
// stray continuation byte stands alone).
std::size_t CharStart(std::string_view text, std::size_t pos);
// The length of the longest prefix of text that is at most maxBytes long and does not end
// inside a character: where every copy into a fixed buffer cuts.
std::size_t PrefixLength(std::string_view text, std::size_t maxBytes);
// Number of characters (code points; a stray byte counts as one).
std::size_t CharCount(std::string_view text);
// The code point that starts at text[i] and its length in bytes; a stray or cut byte is
// itself, one byte long.
unsigned Decode(std::string_view text, std::size_t i, std::size_t& length);
// The length of the control character at text[i] of well-formed text: 1 for C0 and DEL, 2 for
// C1 (U+0080 to U+009F), 0 for any other character.
std::size_t ControlLength(std::string_view text, std::size_t i);

}  // namespace utf8
