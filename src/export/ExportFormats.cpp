#include "export/ExportFormats.h"

#include <cstdio>

#include "devices/DeviceNameText.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The text as well-formed UTF-8: a list text is that already, anything else is made so.
std::string WellFormed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendDeviceNameText(out, text);
  return out;
}

// Length of the control character at text[i] in well-formed UTF-8: 1 for C0 and DEL, 2 for
// C1 (U+0080 to U+009F), 0 for any other character.
std::size_t ControlAt(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 || c == 0x7F) return 1;
  if (c == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  return 0;
}

void AppendTsvField(std::string& out, std::string_view text) {
  const std::string good = WellFormed(text);
  const std::string_view s = good;
  for (std::size_t i = 0; i < s.size();) {
    if (const std::size_t n = ControlAt(s, i)) {
      out += kReplacement;
      i += n;
    } else {
      out += s[i++];
    }
  }
}

void AppendCsvField(std::string& out, std::string_view text) {
  const std::string good = WellFormed(text);
  if (good.find_first_of(",\"\r\n") == std::string::npos) {
    out += good;
    return;
  }
  out += '"';
  for (char c : good) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendJsonString(std::string& out, std::string_view text) {
  const std::string good = WellFormed(text);
  const std::string_view s = good;
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    char escaped[8];
    if (const std::size_t n = ControlAt(s, i)) {
      const unsigned code = n == 1 ? static_cast<unsigned char>(s[i])
                                   : static_cast<unsigned char>(s[i + 1]);  // U+0080..U+009F
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      out += escaped;
      i += n;
    } else if (s[i] == '"' || s[i] == '\\') {
      out += '\\';
      out += s[i++];
    } else if (s.compare(i, 3, "\xE2\x80\xA8") == 0 || s.compare(i, 3, "\xE2\x80\xA9") == 0) {
      // Line and paragraph separators: valid JSON, but line breaks to JavaScript and to some
      // line-oriented readers.
      out += s[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 3;
    } else {
      out += s[i++];
    }
  }
  out += '"';
}

}  // namespace

bool ParseExportFormat(std::string_view text, ExportFormat& format) {
  if (text == "tsv")
    format = ExportFormat::Tsv;
  else if (text == "csv")
    format = ExportFormat::Csv;
  else if (text == "json")
    format = ExportFormat::Json;
  else
    return false;
  return true;
}

ExportFormat ExportFormatForFile(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return ExportFormat::Csv;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == "json" ? ExportFormat::Json : ExportFormat::Csv;
}

std::string WriteTsv(const std::vector<DeviceFacts>& devices) {
  std::string out;
  for (const DeviceFacts& d : devices) {
    const std::string_view texts[] = {d.name, d.ip, d.mask, d.gateway, d.mac, d.version};
    for (std::size_t k = 0; k < std::size(texts); ++k) {
      if (k > 0) out += '\t';
      AppendTsvField(out, texts[k]);
    }
    out += '\n';
  }
  return out;
}

std::string WriteCsv(const std::vector<DeviceFacts>& devices,
                     const std::array<std::string, 6>& headings) {
  std::string out;
  for (const std::string& heading : headings) {
    AppendCsvField(out, heading);
    out += ',';
  }
  out += "Interface,Warnings\r\n";
  for (const DeviceFacts& d : devices) {
    std::string warnings;
    for (const std::string& code : d.warnings) {
      if (!warnings.empty()) warnings += ' ';
      warnings += code;
    }
    const std::string_view fields[] = {d.name, d.ip,      d.mask,          d.gateway,
                                       d.mac,  d.version, d.interfaceName, warnings};
    for (std::size_t k = 0; k < std::size(fields); ++k) {
      if (k > 0) out += ',';
      AppendCsvField(out, fields[k]);
    }
    out += "\r\n";
  }
  return out;
}

std::string WriteJson(const std::vector<DeviceFacts>& devices) {
  std::string out = "[";
  bool first = true;
  for (const DeviceFacts& d : devices) {
    out += first ? "\n" : ",\n";
    first = false;
    const std::pair<const char*, const std::string*> texts[] = {
        {"name", &d.name},       {"ip", &d.ip},   {"mask", &d.mask},
        {"gateway", &d.gateway}, {"mac", &d.mac}, {"version", &d.version}};
    out += "  {";
    for (const auto& [key, text] : texts) {
      out += '"';
      out += key;
      out += "\": ";
      AppendJsonString(out, *text);
      out += ", ";
    }
    out += "\"model\": " + std::to_string(d.model) + ", \"interface\": ";
    AppendJsonString(out, d.interfaceName);
    out += ", \"local_address\": ";
    AppendJsonString(out, d.localAddress);
    out += ", \"warnings\": [";
    for (std::size_t k = 0; k < d.warnings.size(); ++k) {
      if (k > 0) out += ", ";
      AppendJsonString(out, d.warnings[k]);
    }
    out += "]}";
  }
  out += first ? "]\n" : "\n]\n";
  return out;
}
