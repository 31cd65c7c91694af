// The subcommands that talk to an MQTT broker, in lanorix-cli: the agent, the inventory from
// the broker's retained state (scan --broker) and every segment's events (watch --broker).
// Each needs the event loop, timers and network installed and returns its exit status.
#pragma once

#include "cli/CommandLine.h"

namespace agent {

int RunAgent(const cli::Invocation& invocation);        // AgentCommand.cpp
int RunBrokerScan(const cli::Invocation& invocation);   // BrokerScan.cpp
int RunBrokerWatch(const cli::Invocation& invocation);  // BrokerWatch.cpp
// The one the command line asks for.
int RunBrokerCommand(const cli::Invocation& invocation);

}  // namespace agent
