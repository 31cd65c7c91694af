// Devices on the in-memory network that act as real ones would: each takes in every datagram
// the program sends out of its interface, applies a command that names it (set-MAC by its IP
// address, every other by its MAC address) when the password matches, and answers each
// discovery request. Some are made difficult: silent, slow to answer, restarting slowly after
// a reset, or lying (answering with settings they do not have); datagrams may be lost.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/MemoryNetwork.h"
#include "protocol/DevicePacket.h"

namespace enginetest {

struct FleetDevice {
  std::string name;
  BYTE ip[4] = {};
  BYTE mask[4] = {255, 255, 255, 0};
  BYTE gateway[4] = {};
  BYTE mac[6] = {};
  BYTE model = DEVICE_MODEL_NQ710;
  int interfaceIndex = 2;
  std::string password;
  bool silent = false;               // never answers a discovery
  bool lying = false;                // answers with the settings it had at the start
  std::uint64_t resetSilenceMs = 0;  // silent this long after a soft reset
  std::uint64_t replyDelayMs = 0;    // its replies arrive this late
  bool firmwareMode = false;
  bool silentInUpdateMode = false;  // answers nothing once in its firmware-update mode
  std::uint64_t silentUntil = 0;
  int resets = 0;
  // What it had at the start (a lying device keeps telling it).
  BYTE shownIp[4] = {};
  BYTE shownMask[4] = {};
  BYTE shownGateway[4] = {};
  BYTE shownMac[6] = {};

  void Remember() {
    std::memcpy(shownIp, ip, 4);
    std::memcpy(shownMask, mask, 4);
    std::memcpy(shownGateway, gateway, 4);
    std::memcpy(shownMac, mac, 6);
  }
  bool SameSettings(const FleetDevice& o) const {
    return std::memcmp(ip, o.ip, 4) == 0 && std::memcmp(mask, o.mask, 4) == 0 &&
           std::memcmp(gateway, o.gateway, 4) == 0 && std::memcmp(mac, o.mac, 6) == 0 &&
           firmwareMode == o.firmwareMode && resets == o.resets;
  }
};

class Fleet {
 public:
  Fleet(MemoryNetwork& network, std::uint16_t localPort, std::uint32_t seed = 1)
      : m_network(network), m_port(localPort), m_random(seed) {}

  std::vector<FleetDevice> devices;
  double lossRate = 0;  // of every datagram either way
  // The device that took each command, in order (a datagram that reached two: both).
  std::vector<std::string> applied;

  // Takes in what was sent since the last call and answers; replies that are due arrive.
  void Pump(std::uint64_t nowMs) {
    const auto& sent = m_network.Sent();
    for (; m_seen < sent.size(); ++m_seen) {
      const MemoryNetwork::Datagram& d = sent[m_seen];
      if (d.bytes.size() < 4) continue;
      const DEVICE_PACKET p = DEVICE_PACKET::Read(d.bytes.data(), d.bytes.size());
      for (std::size_t k = 0; k < devices.size(); ++k) {
        FleetDevice& dev = devices[k];
        if (d.interfaceIndex != 0 && d.interfaceIndex != dev.interfaceIndex) continue;
        if (Lost()) continue;
        if (nowMs < dev.silentUntil) continue;
        if (p.command == DEVICE_CMD_DISCOVER) {
          if (!dev.silent && !(dev.firmwareMode && dev.silentInUpdateMode))
            m_due.push_back({nowMs + dev.replyDelayMs, k, Reply(dev)});
          continue;
        }
        if (Apply(dev, p, nowMs)) applied.push_back(dev.name);
      }
    }
    std::vector<Due> later;
    for (const Due& due : m_due) {
      if (due.at > nowMs) {
        later.push_back(due);
        continue;
      }
      if (Lost()) continue;
      DatagramInfo where;
      where.interfaceIndex = devices[due.device].interfaceIndex;
      where.localAddr = where.interfaceIndex == 3 ? 0x0A0100FFu : 0x0A0000FFu;
      m_network.Inject(m_port, due.bytes, where);
    }
    m_due.swap(later);
    m_network.Deliver();
  }
  // Replies still on their way are lost.
  void DropReplies() { m_due.clear(); }
  // The sent datagrams so far are not taken in (the test sent them before the devices were).
  void Skip() { m_seen = m_network.Sent().size(); }

 private:
  struct Due {
    std::uint64_t at;
    std::size_t device;
    std::vector<std::uint8_t> bytes;
  };

  bool Lost() {
    return lossRate > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < lossRate;
  }

  static std::vector<std::uint8_t> Reply(const FleetDevice& d) {
    DEVICE_PACKET p = DEVICE_PACKET::Request(DEVICE_CMD_DISCOVER);
    std::memcpy(p.ip, d.lying ? d.shownIp : d.ip, 4);
    std::memcpy(p.mask, d.lying ? d.shownMask : d.mask, 4);
    std::memcpy(p.gateway, d.lying ? d.shownGateway : d.gateway, 4);
    std::memcpy(p.mac, d.lying ? d.shownMac : d.mac, 6);
    const std::string name = d.firmwareMode && !d.lying ? d.name + "-FW" : d.name;
    std::memcpy(p.name, name.data(), name.size() < 16 ? name.size() : 16);
    p.model = d.model;
    p.versionMajor = 1;
    p.versionMinor = 0x20;
    BYTE bytes[DEVICE_PACKET_SIZE];
    p.Write(bytes);
    return std::vector<std::uint8_t>(bytes, bytes + DEVICE_PACKET_SIZE);
  }

  // True when the command named the device and its password matched.
  static bool Apply(FleetDevice& dev, const DEVICE_PACKET& c, std::uint64_t nowMs) {
    const bool byIp = c.command == DEVICE_CMD_SET_MAC;
    if (byIp ? std::memcmp(c.ip, dev.ip, 4) != 0 : std::memcmp(c.mac, dev.mac, 6) != 0)
      return false;
    const void* nul = std::memchr(c.password, 0, sizeof c.password);
    const std::size_t length =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const BYTE*>(nul) - c.password)
                       : sizeof c.password;
    if (std::string(reinterpret_cast<const char*>(c.password), length) != dev.password)
      return false;
    switch (c.command) {
      case DEVICE_CMD_SET_IP:
        std::memcpy(dev.ip, c.ip, 4);
        break;
      case DEVICE_CMD_SET_MASK:
        std::memcpy(dev.mask, c.mask, 4);
        break;
      case DEVICE_CMD_SET_GATEWAY:
        std::memcpy(dev.gateway, c.gateway, 4);
        break;
      case DEVICE_CMD_SET_MAC:
        std::memcpy(dev.mac, c.mac, 6);
        break;
      case DEVICE_CMD_SOFT_RESET:
        ++dev.resets;
        dev.silentUntil = nowMs + dev.resetSilenceMs;
        break;
      case DEVICE_CMD_FIRMWARE_UPDATE:
        dev.firmwareMode = true;
        break;
      default:
        return false;
    }
    return true;
  }

  MemoryNetwork& m_network;
  std::uint16_t m_port;
  std::mt19937 m_random;
  std::size_t m_seen = 0;
  std::vector<Due> m_due;
};

}  // namespace enginetest
