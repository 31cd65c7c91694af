// The agent and the broker's inventory (agent, scan --broker, watch --broker) belong to
// lanorix-cli, in a layer above the command line: that program installs their runner at
// start. The window's program has none and says where they are.
#pragma once

#include "cli/CommandLine.h"

namespace cli {

void InstallBrokerRunner(CommandRunner runner);
// The agent subcommand, or a subcommand given --broker.
bool WantsBroker(const Invocation& invocation);
// The installed runner's status, or kExitUsage with a message when none is installed.
int RunBrokerCommand(const Invocation& invocation);

}  // namespace cli
