// Where the device protocol's datagrams go: requests and commands from the tool's own port to
// the devices' port at the limited broadcast address, replies back to the tool's port.
#pragma once

#include <cstdint>

constexpr std::uint16_t DEVICE_PORT = 36;
constexpr std::uint16_t TOOL_PORT = 4000;
constexpr std::uint32_t LIMITED_BROADCAST = 0xFFFFFFFFu;  // 255.255.255.255, host order
