// Where the engine's datagrams go: the protocol's ports and the limited broadcast address, or
// what the command line asks for (simulated devices on loopback, tests).
#pragma once

#include <cstdint>

#include "protocol/ProtocolPorts.h"

struct EngineSettings {
  std::uint32_t broadcastAddress = LIMITED_BROADCAST;  // host order
  std::uint16_t devicePort = DEVICE_PORT;
  std::uint16_t localPort = TOOL_PORT;

  // Requests and commands go out once on every interface (limited broadcast), or where the
  // broadcast address itself says.
  bool EveryInterface() const { return broadcastAddress == LIMITED_BROADCAST; }

  // The program's, set once from the command line before the engine starts.
  static EngineSettings& Process() {
    static EngineSettings settings;
    return settings;
  }
};
