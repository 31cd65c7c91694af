// The command line's exit statuses, and the one place that makes a subcommand's outcome one
// (sysexits.h numbers where there is one).
#pragma once

#include <vector>

#include "engine/PlanRun.h"

namespace cli {

constexpr int kExitOk = 0;            // done, every device verified (a dry run: no problem)
constexpr int kExitCannotRun = 1;     // the port, no interface, no discovery
constexpr int kExitUnconfirmed = 3;   // some device not confirmed, not found or not reached
constexpr int kExitUsage = 64;        // a bad command line
constexpr int kExitRefused = 65;      // a plan or target refused: nothing sent
constexpr int kExitCannotWrite = 74;  // the output or the undo file could not be written
constexpr int kExitInterrupted = 130;
// diff: the network differs from the baseline; its baseline does not parse.
constexpr int kExitDifference = 3;
constexpr int kExitDataError = 65;
// diff: not one device answered, so the network cannot be compared.
constexpr int kExitNothingAnswered = kExitCannotRun;

// How a subcommand that changes devices ended.
enum class RunEnd {
  Done,         // the outcomes tell
  Refused,      // the plan or target was refused before anything was sent
  CannotRun,    // no socket, no interface, no discovery
  CannotWrite,  // the undo file or the output
  Interrupted,  // SIGINT or SIGTERM; the signal's status
};

// The status of a run that ended so, with these outcomes (Done: 0 when every device is
// verified, unchanged or would change; 3 otherwise). signalStatus: 128 + the signal.
int ExitStatusOf(RunEnd end, const std::vector<DeviceOutcome>& outcomes, int signalStatus = 0);

}  // namespace cli
