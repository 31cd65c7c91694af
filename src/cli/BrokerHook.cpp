/*
 * Keeps one process-wide runner set by InstallBrokerRunner; RunBrokerCommand passes the invocation
 * to it, or, when none was installed, prints where the command lives and returns kExitUsage.
 */
#include "cli/BrokerHook.h"

#include <cstdio>

namespace cli {
namespace {

CommandRunner g_brokerRunner = nullptr;

}  // namespace

void InstallBrokerRunner(CommandRunner runner) {
  g_brokerRunner = runner;
}

bool WantsBroker(const Invocation& invocation) {
  return invocation.command == "agent" || invocation.Has("--broker");
}

int RunBrokerCommand(const Invocation& invocation) {
  if (g_brokerRunner != nullptr) return g_brokerRunner(invocation);
  std::fprintf(stderr, "lanorix: the agent and --broker are lanorix-cli's: run lanorix-cli %s\n",
               invocation.command.c_str());
  return kExitUsage;
}

}  // namespace cli
