// The subcommands that change devices or plan a change, one file each; each needs the event
// loop, timers and network installed and returns its exit status (ExitStatus.h). What they
// share is in ChangeSession.
#pragma once

#include "cli/CommandLine.h"

namespace cli {

int RunSetIp(const Invocation& invocation);         // SetIpCommand.cpp
int RunSetMac(const Invocation& invocation);        // SetMacCommand.cpp
int RunReset(const Invocation& invocation);         // ResetCommand.cpp
int RunFirmwareMode(const Invocation& invocation);  // FirmwareModeCommand.cpp
int RunPlan(const Invocation& invocation);          // PlanCommand.cpp
int RunApply(const Invocation& invocation);         // ApplyCommand.cpp

}  // namespace cli
