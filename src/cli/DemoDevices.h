// The demo's devices: the simulator started next to the program, on loopback, and stopped
// with it (it also ends if we are killed).
#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/ChildProcess.h"

namespace cli {

class DemoDevices final {
 public:
  // How long the simulator may take to say that it listens.
  static constexpr int kReadyMs = 10000;

  // Starts programDir/devsim on port and waits until it listens. False, with one line on
  // standard error, when it is missing or does not come up.
  bool Start(const std::string& programDir, std::uint16_t port);

 private:
  ChildProcess m_process;
};

}  // namespace cli
