#include "export/ExportFormats.h"

#include <cstdio>

#include "text/DelimitedText.h"
#include "text/JsonText.h"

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
