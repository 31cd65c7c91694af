// lanorix scan (--scan): one discovery without a window, until it ends (DiscoveryOptions.h);
// then the device list as the window would show it (every device once, in the window's sort
// order, the saved layout's if there is one) on standard output. --interface NAME discovers on
// the interfaces named only.
#pragma once

#include "cli/CommandLine.h"

namespace cli {

// Needs the event loop, timers and network installed. Returns the exit status: 0 after the
// discovery, 1 when the local port could not be bound (the port message on standard error,
// nothing printed, or no interface of a name given is up), 74 when the list could not be
// written.
int RunScan(const Invocation& invocation);

}  // namespace cli
