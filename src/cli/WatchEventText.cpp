/*
 * Builds one watch event as a single line through RecordWriter: the event code, the time as RFC
 * 3339 UTC, the MAC, then the device's values. A changed event repeats those values under
 * "before". JSON and TSV come from the same calls, so both keep one field order.
 */
#include "cli/WatchEventText.h"

#include "text/RecordWriter.h"
#include "text/TimeText.h"

namespace cli {
namespace {

// The values of a device after its MAC, in the order both formats write them.
void WriteValues(RecordWriter& out, const WatchedDevice& d) {
  out.Text("name", d.name);
  out.Text("ip", d.ip);
  out.Text("mask", d.mask);
  out.Text("gateway", d.gateway);
  out.Text("version", d.version);
  out.Text("interface", d.interfaceName);
  out.Words("warnings", d.warnings);
}

}  // namespace

std::string WatchEventLine(const WatchEvent& event, std::time_t when, ExportFormat format) {
  // Every format other than Json is written as TSV, csv included.
  RecordWriter out(format == ExportFormat::Json ? RecordFormat::JsonLines : RecordFormat::Tsv,
                   kWatchEventVersion);
  out.BeginRecord();
  out.Text("event", WatchEventCode(event.kind));
  out.Text("time", Rfc3339Utc(when));
  out.Text("mac", event.device.mac);
  WriteValues(out, event.device);
  if (event.kind == WatchEvent::Kind::Changed) {
    out.BeginGroup("before");
    WriteValues(out, event.before);
    out.EndGroup();
  }
  out.EndRecord();
  return out.Take();
}

}  // namespace cli
