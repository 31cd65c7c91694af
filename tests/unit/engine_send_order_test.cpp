// The order of a plan's datagrams: at the moment each goes, what names its device (its IP
// address for set-MAC, its MAC address otherwise) names that device alone, counting what the
// run's earlier datagrams changed; where no order does, the plan is refused with its lines.
#include <gtest/gtest.h>

#include <ostream>

#include "run_fixture.h"

namespace enginetest {
namespace {

struct OrderCase {
  const char* name;
  std::string lines;    // after the header mac,ip,new_mac
  std::string refusal;  // the first refusal starts so; empty: none
  std::string sends;    // the devices' names in the order their datagrams went, one a datagram
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

// D and F share one address; the others have their own.
const OrderCase kOrderCases[] = {
    {"ANewMacBeforeAnotherTakesTheAddress",
     "00-00-00-00-00-0C,10.0.0.2,\n00-00-00-00-00-0B,,02-00-00-00-00-0B\n", "", "BC"},
    {"ANewMacOnASharedAddressAfterTheDeviceMoved",
     "00-00-00-00-00-0D,10.0.0.30,02-00-00-00-00-0D\n", "", "DD"},
    {"ANewMacOnASharedAddressThatStays", "00-00-00-00-00-0D,,02-00-00-00-00-0D\n",
     "line 2: the set-mac datagram names its device by its address 10.0.0.4, which F (10.0.0.4, "
     "00-00-00-00-00-0F) also shows",
     ""},
    {"MovedToAnAddressAnotherLeavesLater",
     "00-00-00-00-00-0D,10.0.0.5,02-00-00-00-00-0D\n00-00-00-00-00-0E,10.0.0.31,\n", "", "EDD"},
    {"TwoNewMacsOneTakingTheOthersAddress",
     "00-00-00-00-00-0A,10.0.0.3,02-00-00-00-00-0A\n00-00-00-00-00-0C,10.0.0.40,02-00-00-00-00-"
     "0C\n",
     "", "AACC"},
};

class SendOrder : public RunFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SendOrder, EachDatagramNamesItsDeviceAloneWhenItGoes) {
  fleet.devices = {
      Device("A", "10.0.0.1", "00-00-00-00-00-0A"), Device("B", "10.0.0.2", "00-00-00-00-00-0B"),
      Device("C", "10.0.0.3", "00-00-00-00-00-0C"), Device("D", "10.0.0.4", "00-00-00-00-00-0D"),
      Device("E", "10.0.0.5", "00-00-00-00-00-0E"), Device("F", "10.0.0.4", "00-00-00-00-00-0F")};
  const std::vector<FleetDevice> before = fleet.devices;
  DiscoverFleet();
  const PlanCheck check = CheckCsv("mac,ip,new_mac\n" + GetParam().lines);
  ASSERT_EQ(check.Refused() ? check.refusals.front().substr(0, GetParam().refusal.size()) : "",
            GetParam().refusal);
  if (check.Refused()) return;

  network.ClearSent();
  fleet.Skip();
  StartRun(check);
  Advance(2000);
  // Whom each datagram reached: one device each, in the order the check chose.
  std::string sends;
  for (const std::string& name : fleet.applied) sends += name;
  EXPECT_EQ(sends, GetParam().sends);
  for (std::size_t k = 0; k < fleet.devices.size(); ++k) {
    const FleetDevice& now = fleet.devices[k];
    bool planned = false;
    for (const PlannedDevice& p : check.devices)
      planned = planned || (p.Changes() && p.before.name == now.name);
    if (!planned) {
      EXPECT_TRUE(now.SameSettings(before[k])) << now.name << " changed";
    }
  }
  for (const PlannedDevice& p : check.devices) {
    for (const FleetDevice& now : fleet.devices) {
      if (now.name != p.before.name) continue;
      EXPECT_EQ(std::memcmp(now.ip, p.ip, 4), 0) << now.name;
      EXPECT_EQ(std::memcmp(now.mac, p.mac, 6), 0) << now.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Plans, SendOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
