// The output layer of the subcommands that change devices: one row per device, what it showed
// before, what it is to show after, the result and why, in the format asked for.
//
//   tsv   a header line, then per device: mac, name, interface, before_ip, before_mask,
//         before_gateway, before_mac, after_ip, after_mask, after_gateway, after_mac, result,
//         detail, separated by tabs (control characters in a text written as U+FFFD)
//   csv   the same columns, RFC 4180 with CR LF line ends
//   json  an array, one object a line: mac, name, interface, before and after (each with ip,
//         mask, gateway, mac), result, detail
//
// A device that no listed device was has only its MAC address; its other texts are empty.
#pragma once

#include <string>
#include <vector>

#include "engine/PlanRun.h"
#include "export/ExportFormats.h"

namespace cli {

// The version of the outcome's JSON schema, every object's "format_version".
constexpr int kOutcomeVersion = 1;

std::string OutcomeText(const std::vector<DeviceOutcome>& outcomes, ExportFormat format);

}  // namespace cli
