// The device list's rows as facts for the export writers, read in one place: the six texts
// as the list shows them (hidden columns included, as the print-out reads them), the model
// code from the row's device record, and the interface, address and hint codes the view
// knows of the row.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "export/ExportFormats.h"

class CTarvexView;

enum class ExportRows { All, Selected };

// The rows in list order: every row, or the selected ones.
std::vector<DeviceFacts> CollectDeviceFacts(CTarvexView& view, ExportRows rows);

// The headings of the six columns as the list shows them.
std::array<std::string, 6> ExportColumnHeadings();

// The list as it stands, in a format.
std::string ExportDeviceList(CTarvexView& view, ExportFormat format);
