// lanorix-cli: the subcommands without the desktop, and the agent. Reads the command line (cli/),
// installs the POSIX services (event loop, timers, network: no toolkit, no display) and runs a
// subcommand.
#include <cstdio>

#include "LanorixVersion.h"
#include "agent/Commands.h"
#include "cli/BrokerHook.h"
#include "cli/CommandLine.h"
#include "cli/PasswordInput.h"
#include "cli/Program.h"
#include "platform/posix/PosixEventLoop.h"
#include "platform/posix/PosixLoopNetwork.h"
#include "platform/posix/PosixTimerService.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
  // Out of the environment before anything else runs.
  cli::TakePasswordVariable();
  const cli::Invocation invocation = cli::ReadCommandLine(argc, argv);
  if (const int status = cli::AnswerWithoutRunning(invocation, LANORIX_VERSION); status >= 0)
    return status;
  if (invocation.Window()) {
    std::fprintf(stderr,
                 "lanorix-cli: give a subcommand (lanorix-cli --help lists them); the window is "
                 "lanorix's\n");
    return cli::kExitUsage;
  }
  // A password may be typed from now on: it is not echoed.
  cli::QuietTerminalForPassword(invocation);
  cli::InstallBrokerRunner(agent::RunBrokerCommand);
  PosixEventLoop loop;
  PosixTimerService timers(loop);
  PosixLoopNetwork network(loop);
  PlatformServices posix;
  posix.timers = &timers;
  posix.network = &network;
  posix.loop = &loop;
  ScopedServices services(posix);

  // Texts: the subcommands' messages and headings come from the program's string table.
  RegisterProgramResources();
  cli::Program program(invocation);
  if (!program.Begin()) return cli::kExitCannotRun;
  return program.RunCommand();
}
