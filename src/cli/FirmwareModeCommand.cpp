// lanorix firmware-mode TARGET: the firmware-update datagram; the device is verified when it
// answers otherwise than before (its update mode shows).
#include "cli/Subcommands.h"
#include "cli/TargetSession.h"

namespace cli {

int RunFirmwareMode(const Invocation& invocation) {
  if (!TargetSession::TargetGiven(invocation)) return kExitUsage;
  TargetSession session(invocation, ChangeKind::Firmware);
  return session.Run();
}

}  // namespace cli
