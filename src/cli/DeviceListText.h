// The devices an engine has listed, as the export writers take them: in the device list's
// order for a sort key, each with the interface that heard it and its hint codes.
#pragma once

#include <string>
#include <vector>

#include "engine/DeviceTable.h"
#include "engine/WatchState.h"
#include "export/ExportFormats.h"

namespace cli {

// The sort key of the device list: the saved layout's sort state, else the list's own
// (IP address ascending).
int ListSortKey();

// The listed devices in the order of sortKey; devices equal under it stay in arrival order,
// as the list places each new row after its equals.
std::vector<const CDeviceRecord*> InListOrder(const DeviceTable& devices, int sortKey);

DeviceFacts FactsOf(const CDeviceRecord& device, const DeviceTable& devices);
// The same as watch and diff compare and tell it.
WatchedDevice WatchedOf(const CDeviceRecord& device, const DeviceTable& devices);

// The devices in a format, with the list's column headings for CSV.
std::string DeviceListText(const DeviceTable& devices, ExportFormat format);

}  // namespace cli
