// SIGHUP (a closed SSH session), SIGINT, SIGTERM and, for a subcommand, SIGPIPE (its reader
// gone) end the event loop alike, with the status a shell gives a program that the signal
// ended (128 + the signal: 129, 130, 141, 143), so that the program ends as after File > Exit:
// sending stops, the outcome and the undo plan are written, its clean-up runs. A blocking read
// (the password prompt) returns EINTR. The window ignores SIGPIPE: a write to a closed pipe
// fails there without ending it.
#pragma once

namespace cli {

// Installs the handlers and watches for them through the installed event loop.
void ExitLoopOnSignals(bool window);

// The first of these signals received since, or 0.
int ReceivedSignal();

}  // namespace cli
