// lanorix reset TARGET: the soft-reset datagram; the device is verified when it answers again.
#include "cli/Subcommands.h"
#include "cli/TargetSession.h"

namespace cli {

int RunReset(const Invocation& invocation) {
  if (!TargetSession::TargetGiven(invocation)) return kExitUsage;
  TargetSession session(invocation, ChangeKind::Reset);
  return session.Run();
}

}  // namespace cli
