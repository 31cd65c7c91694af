// The single-device subcommands (set-ip, set-mac, reset, firmware-mode): a plan of one line for
// the device that TARGET names, a MAC address or an IP address. A target that no device
// answers for is not-found (status 3); one that several devices share is refused, naming
// them (status 65): a datagram would reach them all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cli/ChangeSession.h"
#include "engine/Plan.h"

namespace cli {

class TargetSession final : public ChangeSession {
 public:
  // What to do with the device found: the plan's line for it (set-ip, set-mac), or none for
  // an instruction (reset, firmware-mode) of that kind.
  using LineFor = std::function<PlanEntry(const DeviceTarget& device)>;
  TargetSession(const Invocation& invocation, LineFor line);
  TargetSession(const Invocation& invocation, ChangeKind instruction);

  // False, after a line on standard error, when the operand is neither a MAC nor an IPv4
  // address (the subcommand then ends with kExitUsage).
  static bool TargetGiven(const Invocation& invocation);

 protected:
  Made MakePlan(const DeviceEngine& engine) override;

 private:
  LineFor m_line;
  ChangeKind m_instruction = ChangeKind::Address;
};

}  // namespace cli
