// lanorix firmware-mode TARGET: the firmware-update datagram; the device is verified when it
// answers otherwise than before (its update mode shows).
#include <cstdio>

#include "cli/Subcommands.h"
#include "cli/TargetSession.h"

namespace cli {

int RunFirmwareMode(const Invocation& invocation) {
  std::string error;
  if (!TargetSession::ReadTarget(invocation.operands.front(), error)) {
    std::fprintf(stderr, "lanorix: %s\n", error.c_str());
    return kExitUsage;
  }
  TargetSession session(invocation, ChangeKind::Firmware);
  return session.Run();
}

}  // namespace cli
