// lanorix reset TARGET: the soft-reset datagram; the device is verified when it answers again.
#include <cstdio>

#include "cli/Subcommands.h"
#include "cli/TargetSession.h"

namespace cli {

int RunReset(const Invocation& invocation) {
  std::string error;
  if (!TargetSession::ReadTarget(invocation.operands.front(), error)) {
    std::fprintf(stderr, "lanorix: %s\n", error.c_str());
    return kExitUsage;
  }
  TargetSession session(invocation, ChangeKind::Reset);
  return session.Run();
}

}  // namespace cli
