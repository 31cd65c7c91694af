/*
 * Names the three export formats, picks one from a file's extension, and writes a device list in
 * each through RecordWriter. The TSV writer has six fields and no header. The CSV writer adds a
 * header row, the interface and the warnings. The JSON writer names every field, and only JSON
 * carries the model and the local address.
 */
#include "export/ExportFormats.h"

const std::vector<const char*>& ExportFormatNames() {
  static const std::vector<const char*> kNames = {"tsv", "csv", "json"};
  return kNames;
}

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
  // A name with no dot, or only a leading one, gets CSV: "/tmp/.json" is CSV, while
  // "/tmp/list.JSON" yields "json" below. Only the part after the last slash counts, so
  // "a.json/list" is CSV.
  if (dot == std::string_view::npos || dot == 0) return ExportFormat::Csv;
  std::string extension(name.substr(dot + 1));
  // Only ASCII letters are lowered.
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == "json" ? ExportFormat::Json : ExportFormat::Csv;
}

RecordFormat RecordFormatOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Csv:
      return RecordFormat::Csv;
    case ExportFormat::Json:
      return RecordFormat::Json;
    case ExportFormat::Tsv:
      // Tsv leaves the switch, so it shares the final return with any value outside the enum.
      break;
  }
  return RecordFormat::Tsv;
}

std::string WriteTsv(const std::vector<DeviceFacts>& devices) {
  RecordWriter out(RecordFormat::Tsv, kDeviceListVersion);
  for (const DeviceFacts& d : devices) {
    out.BeginRecord();
    // Fields carry no key in TSV; interface, model and warnings are left out.
    for (const std::string* text : {&d.name, &d.ip, &d.mask, &d.gateway, &d.mac, &d.version})
      out.Text({}, *text);
    out.EndRecord();
  }
  return out.Finish();
}

std::string WriteCsv(const std::vector<DeviceFacts>& devices,
                     const std::array<std::string, 6>& headings) {
  RecordWriter out(RecordFormat::Csv, kDeviceListVersion);
  // The first six headings are the caller's, and the last two are always these.
  out.Header({headings[0], headings[1], headings[2], headings[3], headings[4], headings[5],
              "Interface", "Warnings"});
  for (const DeviceFacts& d : devices) {
    out.BeginRecord();
    for (const std::string* text :
         {&d.name, &d.ip, &d.mask, &d.gateway, &d.mac, &d.version, &d.interfaceName})
      out.Text({}, *text);
    // All hint codes go into one field.
    out.Words({}, d.warnings);
    out.EndRecord();
  }
  return out.Finish();
}

std::string WriteJson(const std::vector<DeviceFacts>& devices) {
  RecordWriter out(RecordFormat::Json, kDeviceListVersion);
  for (const DeviceFacts& d : devices) {
    out.BeginRecord();
    out.Text("name", d.name);
    out.Text("ip", d.ip);
    out.Text("mask", d.mask);
    out.Text("gateway", d.gateway);
    out.Text("mac", d.mac);
    out.Text("version", d.version);
    out.Number("model", d.model);
    out.Text("interface", d.interfaceName);
    out.Text("local_address", d.localAddress);
    out.Words("warnings", d.warnings);
    out.EndRecord();
  }
  return out.Finish();
}
