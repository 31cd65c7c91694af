// lanorix set-ip TARGET [--ip A] [--mask M] [--gateway G]: a plan of one line; the values not
// given stay as the device has them.
#include <cstring>
#include <optional>
#include <utility>

#include "cli/Subcommands.h"
#include "cli/TargetSession.h"
#include "protocol/TypedAddress.h"

namespace cli {

int RunSetIp(const Invocation& invocation) {
  if (!TargetSession::TargetGiven(invocation)) return kExitUsage;
  TargetSession session(invocation, [&invocation](const DeviceTarget& device) {
    PlanEntry line;
    std::memcpy(line.mac.data(), device.mac, 6);
    const std::pair<const char*, std::optional<std::uint32_t>*> values[] = {
        {"--ip", &line.ip}, {"--mask", &line.mask}, {"--gateway", &line.gateway}};
    for (const auto& [option, value] : values) {
      std::uint32_t address = 0;
      if (invocation.Has(option) && ParseTypedIPAddress(invocation.Value(option), address))
        *value = address;
    }
    line.name = device.name;
    return line;
  });
  return session.Run();
}

}  // namespace cli
