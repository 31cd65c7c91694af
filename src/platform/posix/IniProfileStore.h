// The user profile on Linux: an INI file.
//
//   ${XDG_CONFIG_HOME:-~/.config}/Lanorix/Lanorix.ini   (or the file given with --profile)
//
//   [Settings]
//   Overview=0100000002000000...   ; binary values as hexadecimal digit pairs
//   KeepWatching=01
//
// Section and entry names match without regard to case; blanks around names and values and
// between digit pairs are ignored; lines starting with ';' or '#' are comments. A missing,
// unreadable, oversized or malformed file, anything that is not a regular file (a pipe, a
// device, a directory), and a value that is empty or not an even run of hexadecimal digits,
// all read as "no value".
//
// A value is written only when the user asks for it (Keep Watching). The file is read, the one
// line changed, and the whole written beside it and renamed into place (WriteWholeFile), so
// every other line, comment and section stays as it was and a failure leaves the file as it
// was. A file that cannot be read (too large, not a regular file) is never replaced.
#pragma once

#include <string>

#include "platform/system/Services.h"

class IniProfileStore final : public ProfileStore {
 public:
  explicit IniProfileStore(std::string path) : m_path(std::move(path)) {}

  // The default path from the environment (XDG_CONFIG_HOME, else HOME/.config); empty when
  // neither is set.
  static std::string DefaultPath();

  bool GetBinary(const std::string& section, const std::string& entry,
                 std::vector<std::uint8_t>& out) override;
  std::string Where() const override { return m_path; }
  // Makes the profile's folders (0700) when the file is not there yet.
  int WriteBinary(const std::string& section, const std::string& entry,
                  const std::vector<std::uint8_t>& value) override;
  const std::string& Path() const { return m_path; }

  // Finds the raw text of section/entry in INI text; false when absent.
  static bool FindValue(const std::string& text, const std::string& section,
                        const std::string& entry, std::string& value);
  // Decodes hexadecimal digit pairs (blanks allowed between pairs); false when malformed.
  static bool DecodeHex(const std::string& text, std::vector<std::uint8_t>& out);
  // INI text with section/entry set to value (the line where FindValue finds it, else a new one
  // at the end of the section, else a new section at the end), or removed when value is empty;
  // further lines of the same entry go, so that it has one value. Other lines stay as they are.
  static std::string SetValue(const std::string& text, const std::string& section,
                              const std::string& entry, const std::string& value);

 private:
  // The file's text: 0, or an errno (ENOENT: no file; EFBIG, EINVAL: not a profile).
  int ReadText(std::string& text) const;

  std::string m_path;
};
