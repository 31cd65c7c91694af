// lanorix watch: a discovery every --interval seconds without a window, each event (appeared,
// changed, gone) printed on standard output as it happens, until the program is interrupted.
#pragma once

#include "cli/CommandLine.h"

namespace cli {

// Needs the event loop, timers and network installed. Returns the exit status: 130 or 143 when
// ended by SIGINT or SIGTERM, 1 when the local port could not be bound (its message on standard
// error), 74 when an event could not be written.
int RunWatch(const Invocation& invocation);

}  // namespace cli
