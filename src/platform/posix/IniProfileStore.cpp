/*
 * Reads and rewrites binary values kept as hexadecimal text in an INI profile file. GetBinary
 * loads the whole file through ReadText, finds the entry with FindValue and decodes it with
 * DecodeHex. WriteBinary encodes the bytes as uppercase digit pairs, rewrites the text with
 * SetValue and writes it back through WriteWholeFile only when the text changed. Section and entry
 * names are compared with EqualNoCase and trimmed with Trim, so reading and writing agree on which
 * line an entry is.
 */
#include "platform/posix/IniProfileStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/system/WholeFile.h"
#include "text/HexDigit.h"

namespace {

// A profile is a few lines; anything bigger is not ours.
constexpr std::streamoff kMaxProfileBytes = 1 << 20;

// Strips spaces, tabs, CR and LF at both ends; an all-blank string gives an empty one, e.g. " a
// b\r" gives "a b".
std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// Folds only ASCII A to Z, so bytes above 127 must match exactly; strings of different lengths
// never match.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Makes the missing folders on the way to path, private to the user as the XDG folders are.
int MakeFolders(const std::string& path) {
  // Searching from index 1 keeps a leading slash from giving an empty folder name. Each prefix
  // before a slash is made in turn and the last part, the file, never is:
  // "/h/u/.config/Lanorix/Lanorix.ini" tries /h, /h/u, /h/u/.config, then /h/u/.config/Lanorix.
  // Folders that exist pass; the first other failure returns its errno.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

}  // namespace

std::string IniProfileStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // XDG_CONFIG_HOME counts only when absolute; an empty or relative value falls back to HOME.
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::string(home) + "/.config";
  } else {
    // With no usable base the path is empty, which ReadText and WriteBinary report as ENOENT.
    return {};
  }
  return base + "/Lanorix/Lanorix.ini";
}

bool IniProfileStore::FindValue(const std::string& text, const std::string& section,
                                const std::string& entry, std::string& value) {
  std::istringstream in(text);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      // An unclosed bracket still ends the current section, and nothing matches until the next
      // header; "[ settings ]" matches "Settings".
      inSection = close != std::string::npos && EqualNoCase(Trim(t.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // The first matching line wins, the same line SetValue replaces.
    if (EqualNoCase(Trim(t.substr(0, eq)), entry)) {
      value = Trim(t.substr(eq + 1));
      return true;
    }
  }
  return false;
}

// high holds a first digit waiting for its partner, -1 when none: "01 0A" gives {0x01, 0x0A},
// while "0 1" and "010" fail. Empty text succeeds with no bytes, and out changes only on success.
bool IniProfileStore::DecodeHex(const std::string& text, std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (high >= 0) return false;  // a blank splits a digit pair
      continue;
    }
    int d = HexDigitValue(c);
    if (d < 0) return false;
    if (high < 0) {
      high = d;
    } else {
      bytes.push_back(static_cast<std::uint8_t>(high * 16 + d));
      high = -1;
    }
  }
  if (high >= 0) return false;
  out = std::move(bytes);
  return true;
}

int IniProfileStore::ReadText(std::string& text) const {
  if (m_path.empty()) return ENOENT;
  // Only a regular file: opening a pipe or a device could block or never end.
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file passes.
  if (stat(m_path.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  std::ifstream file(m_path, std::ios::binary);
  // Any failure to open is reported as EACCES.
  if (!file) return EACCES;
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  if (size < 0) return EIO;
  if (size > kMaxProfileBytes) return EFBIG;
  file.seekg(0, std::ios::beg);
  // The size was checked against the limit first, so at most 1 MiB is allocated.
  text.assign(static_cast<size_t>(size), '\0');
  if (size > 0 && !file.read(&text[0], size)) return EIO;
  return 0;
}

bool IniProfileStore::GetBinary(const std::string& section, const std::string& entry,
                                std::vector<std::uint8_t>& out) {
  out.clear();
  std::string text;
  if (ReadText(text) != 0) return false;
  std::string value;
  if (!FindValue(text, section, entry, value)) return false;
  // An empty value holds nothing to restore: the same as none.
  return DecodeHex(value, out) && !out.empty();
}

std::string IniProfileStore::SetValue(const std::string& text, const std::string& section,
                                      const std::string& entry, const std::string& value) {
  // Walks the text line by line with each line's own ending. insertAt follows the last non-blank
  // line of the first matching section, so a new entry lands before the blank lines that separate
  // it from the next section. An empty value starts as written, so matching lines are only
  // dropped.
  const std::string line = entry + "=" + value;
  std::string out;
  bool inSection = false;
  bool seen = false;             // a section of that name came
  bool firstDone = false;        // and ended
  bool written = value.empty();  // a removal writes nothing
  std::size_t insertAt = 0;      // after the last line of the first section that is not blank
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string raw = text.substr(start, end - start);
    start = end;
    const std::string t = Trim(raw);
    if (!t.empty() && t[0] == '[') {
      if (inSection) firstDone = true;
      const size_t close = t.find(']');
      inSection = close != std::string::npos && EqualNoCase(Trim(t.substr(1, close - 1)), section);
      seen |= inSection;
    } else if (inSection && !t.empty() && t[0] != ';' && t[0] != '#') {
      const size_t eq = t.find('=');
      if (eq != std::string::npos && EqualNoCase(Trim(t.substr(0, eq)), entry)) {
        if (!written) {
          // The replacement keeps the line ending of the line it replaces, so CRLF files stay
          // CRLF.
          const bool crlf = raw.size() >= 2 && raw.compare(raw.size() - 2, 2, "\r\n") == 0;
          out += line + (crlf ? "\r\n" : "\n");
          if (!firstDone) insertAt = out.size();
          written = true;
        }
        // Matching lines in later sections of the same name are dropped too, since each such
        // header sets inSection again.
        continue;  // replaced, or a further value of the same entry
      }
    }
    out += raw;
    if (inSection && !firstDone && !t.empty()) insertAt = out.size();
  }
  if (written) return out;
  // A last line without a newline gets one before anything is appended after it; if the insertion
  // point was that old end, it moves past the new newline.
  if (!out.empty() && out.back() != '\n' && (!seen || insertAt == out.size())) {
    out += '\n';
    if (insertAt == out.size() - 1) insertAt = out.size();
  }
  if (seen) return out.insert(insertAt, line + "\n");
  // A blank line separates the new section from the text before it.
  if (!out.empty()) out += '\n';
  return out + "[" + section + "]\n" + line + "\n";
}

int IniProfileStore::WriteBinary(const std::string& section, const std::string& entry,
                                 const std::vector<std::uint8_t>& value) {
  if (m_path.empty()) return ENOENT;
  std::string text;
  const int read = ReadText(text);
  // A file that exists but cannot be read as a profile (EFBIG, EINVAL and the like) is never
  // replaced; only ENOENT goes on, from empty text.
  if (read != 0 && read != ENOENT) return read;
  std::string hex;
  for (std::uint8_t byte : value) {
    static const char digits[] = "0123456789ABCDEF";
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  const std::string next = SetValue(text, section, entry, hex);
  // An unchanged file is not written again.
  if (next == text && read == 0) return 0;
  if (read == ENOENT) {
    // Removing from a missing file writes nothing and makes no folders.
    if (value.empty()) return 0;
    if (const int made = MakeFolders(m_path); made != 0) return made;
  }
  return WriteWholeFile(m_path, next);
}
