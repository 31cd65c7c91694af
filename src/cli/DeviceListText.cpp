/*
 * Builds the device list for machine output. It sorts the engine's listed devices, then turns each
 * into plain texts: its fields, model, the first interface it was heard on with that interface's
 * address and prefix, and its hint codes. The export writers take these texts. FactsOf feeds both
 * DeviceListText and WatchedOf, so watch and diff compare the same texts that scan prints.
 */
#include "cli/DeviceListText.h"

#include <algorithm>

#include "devices/DeviceHints.h"
#include "platform/system/Resources.h"
#include "protocol/Subnet.h"
#include "res/ResourceIds.h"

namespace cli {
std::vector<const CDeviceRecord*> InMachineOrder(const DeviceTable& devices) {
  std::vector<const CDeviceRecord*> rows = devices.Listed();
  // stable_sort keeps arrival order among devices equal in all three keys. MAC addresses and names
  // compare as texts, and compare's sign decides, so a negative mac means a's MAC sorts first.
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
    if (a->IPKey() != b->IPKey()) return a->IPKey() < b->IPKey();
    const int mac =
        a->FieldView(CDeviceRecord::MAC_ADDRESS).compare(b->FieldView(CDeviceRecord::MAC_ADDRESS));
    if (mac != 0) return mac < 0;
    return a->FieldView(CDeviceRecord::NAME) < b->FieldView(CDeviceRecord::NAME);
  });
  return rows;
}

DeviceFacts FactsOf(const CDeviceRecord& device, const DeviceTable& devices) {
  DeviceFacts facts;
  // The pointers must follow the record's field indexes from 0 up to FIELD_COUNT. The loop writes
  // field k through texts[k], so FIELD_COUNT may be at most these six.
  std::string* texts[] = {&facts.name,    &facts.ip,  &facts.mask,
                          &facts.gateway, &facts.mac, &facts.version};
  for (int k = 0; k < CDeviceRecord::FIELD_COUNT; ++k) *texts[k] = device.FieldView(k);
  facts.model = device.Model();
  // Only the first origin of the interfaces the device was heard on counts. With none,
  // interfaceName and localAddress stay empty, and an origin with address 0 gives no local
  // address.
  if (const DeviceOrigins::Origin* origin = devices.Origins().First(device.HeardOn())) {
    facts.interfaceName = origin->name;
    if (origin->address != 0)
      facts.localAddress = AddressPrefixText(origin->address, origin->prefixLength);
  }
  for (const char* code : DeviceHintCodes(devices.HintsOf(device)))
    facts.warnings.emplace_back(code);
  return facts;
}

WatchedDevice WatchedOf(const CDeviceRecord& device, const DeviceTable& devices) {
  // Only the texts watch and diff compare move over; the model and local address are dropped.
  DeviceFacts facts = FactsOf(device, devices);
  WatchedDevice watched;
  watched.mac = std::move(facts.mac);
  watched.name = std::move(facts.name);
  watched.ip = std::move(facts.ip);
  watched.mask = std::move(facts.mask);
  watched.gateway = std::move(facts.gateway);
  watched.version = std::move(facts.version);
  watched.interfaceName = std::move(facts.interfaceName);
  watched.warnings = std::move(facts.warnings);
  return watched;
}

std::string DeviceListText(const DeviceTable& devices, ExportFormat format) {
  std::vector<DeviceFacts> facts;
  for (const CDeviceRecord* device : InMachineOrder(devices))
    facts.push_back(FactsOf(*device, devices));
  // Only CSV carries the list's localized headings. Tsv, and any value the switch does not name,
  // end in WriteTsv.
  switch (format) {
    case ExportFormat::Csv:
      return WriteCsv(facts, {AfxLoadString(IDS_DEVICE_NAME), AfxLoadString(IDS_IP_ADDRESS),
                              AfxLoadString(IDS_SUBNET_MASK), AfxLoadString(IDS_GATEWAY_IP),
                              AfxLoadString(IDS_MAC), AfxLoadString(IDS_VERSION)});
    case ExportFormat::Json:
      return WriteJson(facts);
    case ExportFormat::Tsv:
      break;
  }
  return WriteTsv(facts);
}

}  // namespace cli
