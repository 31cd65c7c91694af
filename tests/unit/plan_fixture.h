// Devices for the plan tests on the engine fixture: replies with any address, mask, gateway
// and MAC, heard on eth0 (10.0.0.100/24) or eth1 (10.1.0.100/24), and plans given as CSV.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/PlanCheck.h"
#include "engine/PlanReader.h"
#include "engine_fixture.h"
#include "protocol/AddressText.h"

namespace enginetest {

// EngineFixture's interfaces, for tables outside it.
constexpr int kEth0Index = 2;
constexpr int kEth1Index = 3;

struct SimDevice {
  const char* name;
  const char* ip;
  const char* mask;
  const char* gateway;
  const char* mac;
  int interfaceIndex;
  BYTE model = DEVICE_MODEL_NQ710;
};

inline std::vector<std::uint8_t> ReplyOf(const SimDevice& d) {
  DEVICE_PACKET p = DEVICE_PACKET::Request('9');
  ReadIPAddressText(d.ip, p.ip);
  ReadIPAddressText(d.mask, p.mask);
  ReadIPAddressText(d.gateway, p.gateway);
  ReadMACAddressText(d.mac, p.mac);
  std::memcpy(p.name, d.name, std::strlen(d.name));
  p.model = d.model;
  p.versionMajor = 1;
  p.versionMinor = 0x20;
  BYTE bytes[DEVICE_PACKET_SIZE];
  p.Write(bytes);
  return std::vector<std::uint8_t>(bytes, bytes + DEVICE_PACKET_SIZE);
}

class PlanFixture : public EngineFixture {
 protected:
  // A discovery in which these devices answer; its window stays open.
  void Discover(const std::vector<SimDevice>& devices) {
    ASSERT_TRUE(engine.Refresh());
    for (const SimDevice& d : devices) Arrive(ReplyOf(d), d.interfaceIndex);
  }
  std::vector<PlanEntry> Entries(const std::string& csv) {
    PlanText plan = ReadPlan(csv);
    EXPECT_TRUE(plan.Ok()) << (plan.errors.empty() ? "" : plan.errors.front());
    return std::move(plan.entries);
  }
  PlanCheck Check(const std::string& csv) { return CheckPlan(Entries(csv), engine); }
};

}  // namespace enginetest
