// SIGINT and SIGTERM end the event loop with the status a shell gives a program that the
// signal ended (130, 143), so that the program ends as after File > Exit: its clean-up runs.
#pragma once

namespace cli {

// Installs the handlers and watches for them through the installed event loop.
void ExitLoopOnSignals();

}  // namespace cli
