/*
 * Folds how a device-changing run ended, and its device outcomes, into one exit status.
 */
#include "cli/ExitStatus.h"

namespace cli {

int ExitStatusOf(RunEnd end, const std::vector<DeviceOutcome>& outcomes, int signalStatus) {
  switch (end) {
    case RunEnd::Refused:
      return kExitRefused;
    case RunEnd::CannotRun:
      return kExitCannotRun;
    case RunEnd::CannotWrite:
      return kExitCannotWrite;
    case RunEnd::Interrupted:
      // A signal status above 128 passes through; otherwise the run gives 130.
      return signalStatus > 128 ? signalStatus : kExitInterrupted;
    case RunEnd::Done:
      break;
  }
  // Any one result other than the three accepted gives 3. No outcomes at all gives 0.
  for (const DeviceOutcome& o : outcomes) {
    if (o.result != Outcome::Verified && o.result != Outcome::Unchanged &&
        o.result != Outcome::WouldChange)
      return kExitUnconfirmed;
  }
  return kExitOk;
}

}  // namespace cli
