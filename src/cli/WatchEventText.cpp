#include "cli/WatchEventText.h"

#include "text/DelimitedText.h"
#include "text/JsonText.h"
#include "text/TimeText.h"

namespace cli {
namespace {

// The values of a device after its MAC, in the order both formats write them.
void AppendJsonValues(std::string& out, const WatchedDevice& d) {
  const std::pair<const char*, const std::string*> texts[] = {
      {"name", &d.name},       {"ip", &d.ip},           {"mask", &d.mask},
      {"gateway", &d.gateway}, {"version", &d.version}, {"interface", &d.interfaceName}};
  for (const auto& [key, text] : texts) {
    out += ",\"";
    out += key;
    out += "\":";
    AppendJsonString(out, *text);
  }
  out += ",\"warnings\":[";
  for (std::size_t k = 0; k < d.warnings.size(); ++k) {
    if (k > 0) out += ',';
    AppendJsonString(out, d.warnings[k]);
  }
  out += ']';
}

void AppendTsvValues(std::string& out, const WatchedDevice& d) {
  for (const std::string* text :
       {&d.name, &d.ip, &d.mask, &d.gateway, &d.version, &d.interfaceName}) {
    out += '\t';
    AppendTsvField(out, *text);
  }
  out += '\t';
  for (std::size_t k = 0; k < d.warnings.size(); ++k) {
    if (k > 0) out += ' ';
    AppendTsvField(out, d.warnings[k]);
  }
}

}  // namespace

std::string WatchEventLine(const WatchEvent& event, std::time_t when, ExportFormat format) {
  const bool changed = event.kind == WatchEvent::Kind::Changed;
  std::string out;
  if (format == ExportFormat::Json) {
    out += "{\"event\":\"";
    out += WatchEventCode(event.kind);
    out += "\",\"time\":\"" + Rfc3339Utc(when) + "\",\"mac\":";
    AppendJsonString(out, event.device.mac);
    AppendJsonValues(out, event.device);
    if (changed) {
      out += ",\"before\":{";
      std::string before;
      AppendJsonValues(before, event.before);
      out.append(before, 1, std::string::npos);  // without its leading comma
      out += '}';
    }
    out += "}\n";
    return out;
  }
  out += WatchEventCode(event.kind);
  out += '\t' + Rfc3339Utc(when) + '\t';
  AppendTsvField(out, event.device.mac);
  AppendTsvValues(out, event.device);
  if (changed) AppendTsvValues(out, event.before);
  out += '\n';
  return out;
}

}  // namespace cli
