// The devices an engine has listed, as the export writers take them: in the order of machine
// output, each with the interface that heard it and its hint codes.
#pragma once

#include <string>
#include <vector>

#include "engine/DeviceTable.h"
#include "engine/WatchState.h"
#include "export/ExportFormats.h"

namespace cli {

// The order of machine output (scan, diff), its own whatever the window saved: by IP address,
// then MAC address, then name, lowest first; devices equal in all three in arrival order.
std::vector<const CDeviceRecord*> InMachineOrder(const DeviceTable& devices);

DeviceFacts FactsOf(const CDeviceRecord& device, const DeviceTable& devices);
// The same as watch and diff compare and tell it.
WatchedDevice WatchedOf(const CDeviceRecord& device, const DeviceTable& devices);

// The devices in a format, in machine order, with the list's column headings for CSV.
std::string DeviceListText(const DeviceTable& devices, ExportFormat format);

}  // namespace cli
