// A device named by its IP address whose MAC address another device shows: a reset or
// firmware switch (named by that MAC address) is refused, as is a new address (the set-address
// datagrams are named by it too); a new MAC address, the way to mend the duplicate, goes to it
// alone by its address.
#include <gtest/gtest.h>

#include "protocol/AddressRules.h"
#include "run_fixture.h"

namespace enginetest {
namespace {

class SharedTarget : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    fleet.devices = {Device("X", "10.0.0.7", "00-00-00-00-00-0A"),
                     Device("Y", "10.0.0.8", "00-00-00-00-00-0A"),
                     Device("Z", "10.0.0.9", "00-00-00-00-00-0C")};
    DiscoverFleet();
  }
  DeviceTarget At(const char* ip) {
    std::uint32_t host = 0;
    BYTE octets[4] = {};
    ReadIPAddressText(ip, octets);
    host = HostOrder(octets);
    const std::vector<DeviceTarget> found = DevicesAt(engine, host);
    EXPECT_EQ(found.size(), 1u);
    return found.front();
  }
  PlanEntry Line(const DeviceTarget& device) {
    PlanEntry line;
    std::memcpy(line.mac.data(), device.mac, 6);
    line.at = HostOrder(device.ip);
    return line;
  }
};

TEST_F(SharedTarget, AnInstructionNamedByASharedMacIsRefused) {
  for (ChangeKind kind : {ChangeKind::Reset, ChangeKind::Firmware}) {
    const PlanCheck check = CheckInstruction(At("10.0.0.7"), kind, engine);
    ASSERT_TRUE(check.Refused());
    EXPECT_EQ(check.refusals.front().rfind("2 devices show 00-00-00-00-00-0A: X (10.0.0.7", 0), 0u)
        << check.refusals.front();
  }
  EXPECT_FALSE(CheckInstruction(At("10.0.0.9"), ChangeKind::Reset, engine).Refused());
}

TEST_F(SharedTarget, ANewMacGoesToTheOneDeviceByItsAddress) {
  PlanEntry line = Line(At("10.0.0.7"));
  line.newMac = MacBytes{0x02, 0, 0, 0, 0, 0x0A};
  const PlanCheck check = CheckPlan({line}, engine);
  ASSERT_FALSE(check.Refused()) << check.refusals.front();
  network.ClearSent();
  fleet.Skip();
  StartRun(check);
  Advance(1000);
  EXPECT_EQ(fleet.applied, (std::vector<std::string>{"X"}));
  EXPECT_EQ(fleet.devices[0].mac[0], 0x02);
  EXPECT_EQ(fleet.devices[1].mac[0], 0x00) << "Y keeps its MAC address";
}

TEST_F(SharedTarget, ANewAddressNamedByTheSharedMacIsRefused) {
  PlanEntry line = Line(At("10.0.0.7"));
  line.ip = 0x0A00001Eu;
  const PlanCheck check = CheckPlan({line}, engine);
  ASSERT_TRUE(check.Refused());
  EXPECT_NE(check.refusals.front().find("the set-ip datagram names its device by "
                                        "00-00-00-00-00-0A, which Y"),
            std::string::npos)
      << check.refusals.front();
}

}  // namespace
}  // namespace enginetest
