// The output layer of the subcommands that change devices: one row per device, what it showed
// before, what the run was to make it show, what it was seen showing after the run, the result
// and why, in the format asked for.
//
//   tsv   a header line, then per device: mac, name, interface, before_ip, before_mask,
//         before_gateway, before_mac, target_ip, target_mask, target_gateway, target_mac,
//         after_ip, after_mask, after_gateway, after_mac, result, detail, separated by tabs
//   csv   the same columns, RFC 4180 with CR LF line ends
//   json  an array, one object a line: format_version, mac, name, interface, before, target
//         and after (each with ip, mask, gateway, mac), result, detail
//         (packaging/schemas/outcome.schema.json)
//
// after_* are empty where the device was not seen after the run (not found, a dry run, a run
// that was refused or interrupted). A device that no listed device was has only its MAC
// address before; its other texts are empty. result is any word the run gives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/DeviceTable.h"
#include "engine/PlanRun.h"
#include "export/ExportFormats.h"

namespace cli {

// The version of the outcome's JSON schema, every object's "format_version".
constexpr int kOutcomeVersion = 1;

// What a device showed, as the list shows it.
struct ShownValues {
  std::string ip, mask, gateway, mac;
};

// What each device was seen showing after a run: the last reply the run's check heard from it,
// else in the devices listed, the one with the MAC address it was to have, else the one with
// the MAC address it had; none when no single device shows either.
std::vector<std::optional<ShownValues>> SeenAfterRun(const std::vector<DeviceOutcome>& outcomes,
                                                     const DeviceTable& listed);

// seen: per outcome, what SeenAfterRun found; missing entries are unseen.
std::string OutcomeText(const std::vector<DeviceOutcome>& outcomes, ExportFormat format,
                        const std::vector<std::optional<ShownValues>>& seen = {});

}  // namespace cli
