// How the platform's sockets are made. The command line changes it for tests and for machines
// whose receive buffer must stay small.
#pragma once

#include <cstdint>

struct SocketSettings {
  // Upper bound of the system's receive buffer of each socket, in bytes as the system counts
  // them (SO_RCVBUF); 0: as large as the system permits.
  std::uint32_t receiveBufferLimit = 0;

  // The process-wide settings.
  static SocketSettings& Get() {
    static SocketSettings settings;
    return settings;
  }
};
