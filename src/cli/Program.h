// The program once its command line is read: the services that are not the toolkit's (the
// profile, the program launcher), the addressing the options ask for, the demo's devices and
// the signals; then a subcommand, or the window that main runs.
#pragma once

#include <memory>
#include <string>

#include "cli/CommandLine.h"
#include "cli/DemoDevices.h"
#include "platform/posix/IniProfileStore.h"
#include "platform/posix/ProgramLauncherPosix.h"
#include "platform/system/Services.h"

namespace cli {

// Before anything starts: --help or --version (status 0) or a bad command line (status 64, one
// line on standard error). -1 when the program goes on.
int AnswerWithoutRunning(const Invocation& invocation, const char* version);

class Program final {
 public:
  // Installs the profile and the program launcher into AfxServices for as long as it lives.
  explicit Program(const Invocation& invocation);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // With the toolkit's services installed: applies the addressing and buffer options, starts
  // the demo's devices, and ends the event loop on SIGHUP, SIGINT, SIGTERM (and SIGPIPE for a
  // subcommand). False (said on
  // standard error) when the demo's devices did not start: exit with kExitCannotRun.
  bool Begin();
  // Runs the subcommand; returns its exit status.
  int RunCommand();

 private:
  const Invocation& m_invocation;
  IniProfileStore m_profile;
  ProgramLauncherPosix m_launcher;
  std::unique_ptr<ScopedServices> m_installed;
  DemoDevices m_demo;
};

// The folder of the running program (where the simulator sits beside it).
std::string ProgramDirectory();

}  // namespace cli
