/*
 * Reads a baseline: a JSON array of device objects, parsed strictly by recursive descent over one
 * string_view and a byte position. Each function reads from m_pos and returns false on failure;
 * FailAt keeps only the first error and its byte offset, which Error turns into a line number.
 * Known keys fill a WatchedDevice, "warnings" fills its list, and any other key's value is read
 * and dropped, with its nesting capped. A second device with the same MAC key is refused, and
 * ReadBaseline hands back no devices when anything fails.
 */
#include "cli/BaselineReader.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "text/HexDigit.h"
#include "text/JsonText.h"
#include "text/Utf8.h"

namespace cli {
namespace {

// Deeper values are refused before the reader's own stack could suffer.
constexpr int kMaxDepth = 64;

// The length of the UTF-8 character at text[i], 0 when the bytes there are not one (a stray
// or cut byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t CharLength(std::string_view text, std::size_t i) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  // Example: "é" is C3 A9: C3 lies in C2..DF, so length 2, and A9 has the 10xxxxxx form, so 2 is
  // returned. C0, C1 and F5 upward never start a character.
  if (c < 0x80) return 1;
  const std::size_t length = (c >= 0xC2 && c <= 0xDF)   ? 2
                             : (c >= 0xE0 && c <= 0xEF) ? 3
                             : (c >= 0xF0 && c <= 0xF4) ? 4
                                                        : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char d = byte(i + 1);
  // Second-byte limits refuse overlong three- and four-byte forms (E0, F0), surrogates (ED A0
  // upward) and code points past U+10FFFF (F4 90 upward).
  if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) ||
      (c == 0xF4 && d > 0x8F))
    return 0;
  return length;
}

// A text from the file as a message shows it: in JSON's quotes and escapes (no control
// character reaches a terminal), cut after 40 bytes.
std::string Shown(std::string_view text) {
  constexpr std::size_t kMaxShown = 40;
  // Longer text is cut to the length utf8::PrefixLength gives for 40 bytes, and "..." marks the
  // cut.
  if (text.size() <= kMaxShown) return JsonString(text);
  return JsonString(text.substr(0, utf8::PrefixLength(text, kMaxShown))) + "...";
}

class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  bool Devices(std::vector<WatchedDevice>& devices) {
    // A UTF-8 byte order mark is skipped.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
    SkipBlanks();
    if (AtEnd()) return Fail("no device list: the file holds no JSON");
    if (Peek() != '[') return Fail("not a device list: it must start with [");
    ++m_pos;
    // Keyed by MacKey's number, not the text, so two spellings of one MAC count as duplicates; the
    // stored offset lets the message name the first device's line.
    std::unordered_map<std::uint64_t, std::size_t> firstAt;  // MAC, where its device starts
    const bool listed =
        Members(']', "the list ends without ]", "expected , or ] after a device", [&] {
          const std::size_t start = m_pos;
          WatchedDevice device;
          if (!Device(device)) return false;
          std::uint64_t key = 0;
          // The result can be ignored: Device has already refused a device whose "mac" is missing
          // or not a MAC.
          WatchState::MacKey(device.mac, key);
          if (auto [it, added] = firstAt.emplace(key, start); !added)
            return FailAt(
                start, "a second device with MAC " + device.mac + " (the first is on line " +
                           std::to_string(LineAt(it->second)) + "): a device is known by its MAC");
          devices.push_back(std::move(device));
          return true;
        });
    if (!listed) return false;
    SkipBlanks();
    if (!AtEnd()) return Fail("text after the end of the list");
    return true;
  }

  BaselineError Error() const { return BaselineError{LineAt(m_errorAt), m_error}; }

 private:
  bool AtEnd() const { return m_pos >= m_text.size(); }
  char Peek() const { return m_text[m_pos]; }

  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
      ++m_pos;
  }

  int LineAt(std::size_t pos) const {
    pos = std::min(pos, m_text.size());
    return 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + pos, '\n'));
  }

  // An inner call's failure is kept: when a caller also fails on its way out, its message is
  // dropped, so the innermost cause is the one shown.
  bool FailAt(std::size_t pos, std::string what) {
    if (m_error.empty()) {
      m_error = std::move(what);
      m_errorAt = pos;
    }
    return false;
  }
  bool Fail(std::string what) { return FailAt(m_pos, std::move(what)); }

  // One device: an object of the keys the header names.
  bool Device(WatchedDevice& device) {
    const std::size_t start = m_pos;
    if (AtEnd() || Peek() != '{') return Fail("expected a device: an object in { }");
    ++m_pos;
    struct Text {
      const char* key;
      std::string* value;
      bool required;
      bool seen;
    };
    // seen serves both to refuse a repeated key and to find required keys that never came;
    // "interface" alone may be left out.
    Text texts[] = {{"name", &device.name, true, false},
                    {"ip", &device.ip, true, false},
                    {"mask", &device.mask, true, false},
                    {"gateway", &device.gateway, true, false},
                    {"mac", &device.mac, true, false},
                    {"version", &device.version, true, false},
                    {"interface", &device.interfaceName, false, false}};
    std::unordered_set<std::string> others;  // keys of values not compared
    bool warningsSeen = false;
    const bool read = Members('}', "the device ends without }", "expected , or } in a device", [&] {
      const std::size_t keyAt = m_pos;
      std::string key;
      if (!Key(key)) return false;
      const std::size_t valueAt = m_pos;
      Text* text = nullptr;
      for (Text& t : texts)
        if (key == t.key) text = &t;
      // A key counts once whether it is known, "warnings" or unknown: others records unknown keys
      // only for this check.
      const bool once = key == "warnings" ? !std::exchange(warningsSeen, true)
                        : text != nullptr ? !std::exchange(text->seen, true)
                                          : others.insert(key).second;
      if (!once) return FailAt(keyAt, "the key " + Shown(key) + " twice in one device");
      if (text != nullptr) {
        // Known keys take only strings; null or a number is refused at the value.
        if (AtEnd() || Peek() != '"') return Fail("\"" + key + "\" must be a string");
        if (!String(*text->value)) return false;
      } else if (key == "warnings") {
        if (!Warnings(device.warnings)) return false;
      } else if (!Skip(1)) {
        return false;
      }
      // Checked once the value is decoded, with the error placed at the value's first character.
      if (key == "mac") {
        std::uint64_t mac = 0;
        if (!WatchState::MacKey(device.mac, mac))
          return FailAt(valueAt, "not a MAC address: " + Shown(device.mac));
      }
      return true;
    });
    if (!read) return false;
    // Required keys are checked after the closing brace, and the error is put at the device's
    // opening brace.
    for (const Text& t : texts)
      if (t.required && !t.seen)
        return FailAt(start, std::string("a device without \"") + t.key + "\"");
    return true;
  }

  bool Warnings(std::vector<std::string>& warnings) {
    if (AtEnd() || Peek() != '[') return Fail("\"warnings\" must be an array of strings");
    ++m_pos;
    return Members(']', "the warnings end without ]", "expected , or ] in the warnings", [&] {
      std::string code;
      if (AtEnd() || Peek() != '"') return Fail("\"warnings\" must be an array of strings");
      if (!String(code)) return false;
      warnings.push_back(std::move(code));
      return true;
    });
  }

  // The members of an array or object whose opening bracket was just read, up to close, each
  // read by member() from its first character that is not blank. unclosed: the error when the
  // text ends first; separator: when a member is followed by anything but , or close.
  template <class Member>
  bool Members(char close, const char* unclosed, const char* separator, Member member) {
    SkipBlanks();
    // An empty [] or {} is accepted. A trailing comma is refused by member() itself: in "[1,]" the
    // skipped value reads ']' and fails with "not a JSON value".
    if (!AtEnd() && Peek() == close) {
      ++m_pos;
      return true;
    }
    for (;;) {
      SkipBlanks();
      if (!member()) return false;
      SkipBlanks();
      if (AtEnd()) return Fail(unclosed);
      const char c = m_text[m_pos++];
      if (c == close) return true;
      // The offset is moved back one so the error points at the unexpected character itself.
      if (c != ',') return FailAt(m_pos - 1, separator);
    }
  }

  // A member's key in quotes and its colon, up to the value's first character.
  bool Key(std::string& key) {
    if (AtEnd() || Peek() != '"') return Fail("expected a key in quotes");
    if (!String(key)) return false;
    SkipBlanks();
    if (AtEnd() || Peek() != ':') return Fail("expected : after the key");
    ++m_pos;
    SkipBlanks();
    return true;
  }

  // A string at m_pos (its opening quote), decoded.
  bool String(std::string& out) {
    // Precondition: m_pos is on the opening quote, which this step passes. Raw control bytes are
    // refused and other bytes are copied one checked UTF-8 character at a time.
    out.clear();
    ++m_pos;
    for (;;) {
      if (AtEnd()) return Fail("a string without its closing quote");
      const unsigned char c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        ++m_pos;
        return true;
      }
      if (c < 0x20) return Fail("a control character inside a string (write it as \\u00XX)");
      if (c == '\\') {
        if (!Escape(out)) return false;
        continue;
      }
      const std::size_t length = CharLength(m_text, m_pos);
      if (length == 0) return Fail("bytes that are not UTF-8");
      out.append(m_text.substr(m_pos, length));
      m_pos += length;
    }
  }

  bool Escape(std::string& out) {
    ++m_pos;
    if (AtEnd()) return Fail("a string without its closing quote");
    const char c = m_text[m_pos++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        // m_pos - 2 is the backslash that began the escape.
        return FailAt(m_pos - 2, "an unknown escape in a string");
    }
    unsigned code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return FailAt(m_pos - 6, "a lone surrogate escape");
    if (code >= 0xD800 && code <= 0xDBFF) {
      unsigned low = 0;
      if (m_text.substr(m_pos, 2) != "\\u") return FailAt(m_pos - 6, "a lone surrogate escape");
      m_pos += 2;
      if (!Hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return FailAt(m_pos - 12, "a lone surrogate escape");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    utf8::Append(out, code);
    return true;
  }

  // Accumulates into code, which both callers start at 0; m_pos moves only when all four digits
  // are hexadecimal.
  bool Hex4(unsigned& code) {
    if (m_pos + 4 > m_text.size()) return Fail("\\u needs four hexadecimal digits");
    for (int k = 0; k < 4; ++k) {
      const int digit = HexDigitValue(m_text[m_pos + static_cast<std::size_t>(k)]);
      if (digit < 0) return Fail("\\u needs four hexadecimal digits");
      code = code * 16 + static_cast<unsigned>(digit);
    }
    m_pos += 4;
    return true;
  }

  bool Digits() {
    const std::size_t start = m_pos;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++m_pos;
    return m_pos > start;
  }

  bool Number() {
    if (!AtEnd() && Peek() == '-') ++m_pos;
    // A leading 0 takes no more digits: "01" reads as 0, and the 1 is then refused by Members as a
    // bad separator.
    if (!AtEnd() && Peek() == '0') {
      ++m_pos;
    } else if (!Digits()) {
      return Fail("not a JSON value");
    }
    if (!AtEnd() && Peek() == '.') {
      ++m_pos;
      if (!Digits()) return Fail("a number without digits after its point");
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++m_pos;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++m_pos;
      if (!Digits()) return Fail("a number without digits in its exponent");
    }
    return true;
  }

  // Any JSON value, read and dropped.
  bool Skip(int depth) {
    // Depth rises by one per nested array or object, so recursion stops at 64 levels whatever the
    // file holds.
    if (depth > kMaxDepth) return Fail("values nested more than 64 deep");
    if (AtEnd()) return Fail("a key without its value");
    const char c = Peek();
    if (c == '"') {
      std::string ignored;
      return String(ignored);
    }
    // Matched as a prefix: "truex" reads "true", and the x then fails in Members as a bad
    // separator.
    for (const char* word : {"true", "false", "null"}) {
      const std::string_view w(word);
      if (m_text.substr(m_pos, w.size()) == w) {
        m_pos += w.size();
        return true;
      }
    }
    // Anything not a string, literal, array or object is tried as a number, which fails with "not
    // a JSON value" on other text.
    if (c != '[' && c != '{') return Number();
    const char close = c == '[' ? ']' : '}';
    ++m_pos;
    return Members(close, close == ']' ? "an array without its ]" : "an object without its }",
                   close == ']' ? "expected , or ]" : "expected , or }", [&] {
                     std::string key;
                     if (close == '}' && !Key(key)) return false;
                     return Skip(depth + 1);
                   });
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  std::size_t m_errorAt = 0;
  std::string m_error;
};

}  // namespace

bool ReadBaseline(std::string_view text, std::vector<WatchedDevice>& devices,
                  BaselineError& error) {
  // Cleared first and again on failure, so the caller never gets part of a list.
  devices.clear();
  Reader reader(text);
  if (reader.Devices(devices)) return true;
  devices.clear();
  error = reader.Error();
  return false;
}

}  // namespace cli
