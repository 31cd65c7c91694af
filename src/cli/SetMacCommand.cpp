// lanorix set-mac TARGET --mac M: a plan of one line. The set-MAC datagram names its device by
// the IP address it shows, so a target whose address another device shares is refused.
#include <cstring>

#include "cli/Subcommands.h"
#include "cli/TargetSession.h"
#include "protocol/TypedAddress.h"

namespace cli {

int RunSetMac(const Invocation& invocation) {
  if (!TargetSession::TargetGiven(invocation)) return kExitUsage;
  TargetSession session(invocation, [&invocation](const DeviceTarget& device) {
    PlanEntry line;
    std::memcpy(line.mac.data(), device.mac, 6);
    MacBytes mac{};
    ParseTypedMACAddress(invocation.Value("--mac"), mac.data());
    line.newMac = mac;
    line.name = device.name;
    return line;
  });
  return session.Run();
}

}  // namespace cli
