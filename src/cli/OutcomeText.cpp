#include "cli/OutcomeText.h"

#include "protocol/AddressText.h"
#include "text/RecordWriter.h"

namespace cli {
namespace {

struct Values {
  std::string ip, mask, gateway, mac;
};

Values Before(const DeviceOutcome& o) {
  const DeviceTarget& t = o.device.before;
  if (!o.device.found) return Values{{}, {}, {}, MACAddressText(t.mac)};
  return Values{IPAddressText(t.ip), IPAddressText(t.mask), IPAddressText(t.gateway),
                MACAddressText(t.mac)};
}

Values After(const DeviceOutcome& o) {
  const PlannedDevice& d = o.device;
  if (!d.found) return Values{};
  return Values{IPAddressText(d.ip), IPAddressText(d.mask), IPAddressText(d.gateway),
                MACAddressText(d.mac)};
}

void WriteValues(RecordWriter& out, const char* group, const Values& v) {
  out.BeginGroup(group);
  out.Text("ip", v.ip);
  out.Text("mask", v.mask);
  out.Text("gateway", v.gateway);
  out.Text("mac", v.mac);
  out.EndGroup();
}

}  // namespace

std::string OutcomeText(const std::vector<DeviceOutcome>& outcomes, ExportFormat format) {
  RecordWriter out(RecordFormatOf(format), kOutcomeVersion);
  out.Header({"mac", "name", "interface", "before_ip", "before_mask", "before_gateway",
              "before_mac", "after_ip", "after_mask", "after_gateway", "after_mac", "result",
              "detail"});
  for (const DeviceOutcome& o : outcomes) {
    const Values before = Before(o);
    out.BeginRecord();
    out.Text("mac", before.mac);
    out.Text("name", o.device.before.name);
    out.Text("interface", o.interfaceName);
    WriteValues(out, "before", before);
    WriteValues(out, "after", After(o));
    out.Text("result", OutcomeCode(o.result));
    out.Text("detail", o.detail);
    out.EndRecord();
  }
  return out.Finish();
}

}  // namespace cli
