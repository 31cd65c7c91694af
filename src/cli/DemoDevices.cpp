#include "cli/DemoDevices.h"

#include <unistd.h>

#include <cstdio>

namespace cli {

bool DemoDevices::Start(const std::string& programDir, std::uint16_t port) {
  const std::string program = programDir + "/devsim";
  if (access(program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "lanorix: --demo needs the simulator next to the program: %s\n",
                 program.c_str());
    return false;
  }
  // Loopback only: its devices take address, MAC and reset commands without a password.
  if (!m_process.Start(program, {"--bind", "127.0.0.1", "--port", std::to_string(port),
                                 "--showcase", "--quiet"})) {
    std::fprintf(stderr, "lanorix: the simulator did not start\n");
    return false;
  }
  // The one discovery request must not go out before the simulator listens: it says so in one
  // line on its standard output.
  std::string line;
  switch (m_process.ReadLine(line, kReadyMs)) {
    case ChildProcess::Wait::Line:
      return true;
    case ChildProcess::Wait::Exited:
      std::fprintf(stderr, "lanorix: the simulator stopped (is port %u taken?)\n", port);
      return false;
    case ChildProcess::Wait::TimedOut:
      break;
  }
  std::fprintf(stderr, "lanorix: the simulator did not report ready within %d s\n",
               kReadyMs / 1000);
  return false;
}

}  // namespace cli
