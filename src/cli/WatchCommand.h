// lanorix watch: a discovery every --interval seconds without a window, each event (appeared,
// changed, gone) printed on standard output as it happens, until the program is interrupted or
// its output is closed (watch | head -2 ends, also on a quiet network).
#pragma once

#include "cli/CommandLine.h"

namespace cli {

// Needs the event loop, timers and network installed. Returns the exit status: 128 + the signal
// when ended by one (141 when the output was closed), 1 when the local port could not be bound (its
// message on standard error), 74 when an event could not be written.
int RunWatch(const Invocation& invocation);

}  // namespace cli
