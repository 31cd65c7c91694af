// lanorix diff BASELINE.json: one discovery without a window, compared with a device list that
// `scan --format json` printed before; the differences are printed as watch's events.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/WatchState.h"

namespace cli {

// The differences: the devices found, in the order given, that the baseline does not hold
// (appeared) or holds with other values (changed), then the devices of the baseline that were
// not found (gone), in the baseline's order. A MAC found on more than one device counts its
// first (shared, when given, gets each such MAC).
std::vector<WatchEvent> DiffEvents(const std::vector<WatchedDevice>& baseline,
                                   const std::vector<WatchedDevice>& found,
                                   std::vector<std::string>* shared = nullptr);

// The discovery's request goes this many more times, a second apart, unless --retries says.
constexpr unsigned kDiffRetries = 2;

// Reads the baseline first, then needs the event loop, timers and network installed. Returns
// the exit status: 0 no difference, 3 some, 1 when the baseline cannot be read, the local port
// cannot be bound or no device answered at all (then no event is printed: that is not every
// device gone), 65 when the baseline does not parse (its line on standard error), 74 when the
// events could not be written.
int RunDiff(const Invocation& invocation);

}  // namespace cli
