/*
 * Renders a run's device outcomes as records. For each device it gives the values it showed
 * before, the values the run targeted, and what it was seen showing afterwards. SeenAfterRun works
 * out the after values, from the run's own check or else from the devices listed. OutcomeText
 * writes one record per outcome through RecordWriter, so TSV, CSV and JSON share the same fields.
 */
#include "cli/OutcomeText.h"

#include "protocol/AddressText.h"
#include "text/RecordWriter.h"

namespace cli {
namespace {

ShownValues Before(const DeviceOutcome& o) {
  const DeviceTarget& t = o.device.before;
  // A device that was not found keeps only the MAC address it was planned by; its address texts
  // stay empty.
  if (!o.device.found) return ShownValues{{}, {}, {}, MACAddressText(t.mac)};
  return ShownValues{IPAddressText(t.ip), IPAddressText(t.mask), IPAddressText(t.gateway),
                     MACAddressText(t.mac)};
}

ShownValues Target(const DeviceOutcome& o) {
  const PlannedDevice& d = o.device;
  // Not found: every target text is empty.
  if (!d.found) return ShownValues{};
  return ShownValues{IPAddressText(d.ip), IPAddressText(d.mask), IPAddressText(d.gateway),
                     MACAddressText(d.mac)};
}

void WriteValues(RecordWriter& out, const char* group, const ShownValues& v) {
  out.BeginGroup(group);
  out.Text("ip", v.ip);
  out.Text("mask", v.mask);
  out.Text("gateway", v.gateway);
  out.Text("mac", v.mac);
  out.EndGroup();
}

// The one listed device that shows this MAC address; null when none or several do.
const CDeviceRecord* OnlyWithMac(const std::vector<const CDeviceRecord*>& listed,
                                 const std::string& mac) {
  const CDeviceRecord* found = nullptr;
  for (const CDeviceRecord* device : listed) {
    if (device->FieldView(CDeviceRecord::MAC_ADDRESS) != mac) continue;
    // A second match makes the MAC ambiguous, so neither device is used.
    if (found != nullptr) return nullptr;
    found = device;
  }
  return found;
}

}  // namespace

std::vector<std::optional<ShownValues>> SeenAfterRun(const std::vector<DeviceOutcome>& outcomes,
                                                     const DeviceTable& listed) {
  const std::vector<const CDeviceRecord*> devices = listed.Listed();
  std::vector<std::optional<ShownValues>> seen;
  for (const DeviceOutcome& o : outcomes) {
    // The run's own check heard it after the send: that reply is what it showed.
    if (o.seen) {
      seen.push_back(ShownValues{IPAddressText(o.now.ip), IPAddressText(o.now.mask),
                                 IPAddressText(o.now.gateway), MACAddressText(o.now.mac)});
      continue;
    }
    const CDeviceRecord* device = nullptr;
    // The MAC the device was to have is tried first, and only for a found device. The MAC it had
    // before is tried next, e.g. when a MAC change did not take.
    if (o.device.found) device = OnlyWithMac(devices, MACAddressText(o.device.mac));
    if (device == nullptr) device = OnlyWithMac(devices, MACAddressText(o.device.before.mac));
    if (device == nullptr) {
      // An empty entry keeps seen aligned with outcomes by index; its after texts come out empty.
      seen.emplace_back();
      continue;
    }
    seen.push_back(ShownValues{std::string(device->FieldView(CDeviceRecord::IP_ADDRESS)),
                               std::string(device->FieldView(CDeviceRecord::SUBNET_MASK)),
                               std::string(device->FieldView(CDeviceRecord::GATEWAY)),
                               std::string(device->FieldView(CDeviceRecord::MAC_ADDRESS))});
  }
  return seen;
}

std::string OutcomeText(const std::vector<DeviceOutcome>& outcomes, ExportFormat format,
                        const std::vector<std::optional<ShownValues>>& seen) {
  // Every JSON record carries kOutcomeVersion. The header lists the flat column names that the
  // groups below expand into.
  RecordWriter out(RecordFormatOf(format), kOutcomeVersion);
  out.Header({"mac", "name", "interface", "before_ip", "before_mask", "before_gateway",
              "before_mac", "target_ip", "target_mask", "target_gateway", "target_mac", "after_ip",
              "after_mask", "after_gateway", "after_mac", "result", "detail"});
  for (std::size_t k = 0; k < outcomes.size(); ++k) {
    const DeviceOutcome& o = outcomes[k];
    const ShownValues before = Before(o);
    out.BeginRecord();
    out.Text("mac", before.mac);
    out.Text("name", o.device.before.name);
    out.Text("interface", o.interfaceName);
    WriteValues(out, "before", before);
    WriteValues(out, "target", Target(o));
    // When seen is shorter than outcomes, or its entry is empty, the after group is written with
    // empty texts.
    WriteValues(out, "after", k < seen.size() && seen[k] ? *seen[k] : ShownValues{});
    out.Text("result", OutcomeCode(o.result));
    out.Text("detail", o.detail);
    out.EndRecord();
  }
  return out.Finish();
}

}  // namespace cli
