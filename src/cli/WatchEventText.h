// The events of watch and diff as lines for other programs, one event a line.
//
//   json  {"format_version": 1, "event": "changed", "time": "2026-03-01T10:00:00Z",
//          "mac": "00-1A-2B-3C-4D-01", "name": .., "ip": .., "mask": .., "gateway": ..,
//          "version": .., "interface": .., "warnings": [..], "before": {"name": .., "ip": ..,
//          "mask": .., "gateway": .., "version": .., "interface": .., "warnings": [..]}}
//         ("before" for changed only; packaging/schemas/watch-event.schema.json)
//   tsv   event, time, mac, name, ip, mask, gateway, version, interface, warnings separated by
//         tabs (the warnings by blanks); changed adds name to warnings as they were before.
//         A control character in a text is written as U+FFFD, so an event stays one line.
#pragma once

#include <ctime>
#include <string>

#include "engine/WatchState.h"
#include "export/ExportFormats.h"

namespace cli {

// The version of the events' JSON schema, every line's "format_version".
constexpr int kWatchEventVersion = 1;

// One event at a time, as one line ended by a line feed; json or tsv (csv is written as tsv).
std::string WatchEventLine(const WatchEvent& event, std::time_t when, ExportFormat format);

}  // namespace cli
