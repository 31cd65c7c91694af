// A plan held against the devices listed before anything is sent: what each line sends, and
// why a line is refused or only warned of; plans made from a range; the plan that undoes one.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/AddressPlanner.h"
#include "engine/PlanWriter.h"
#include "plan_fixture.h"

namespace enginetest {
namespace {

// Ten new devices at one factory address, a commissioned one and a neighbour on eth1.
const std::vector<SimDevice> kNetwork = {
    {"New-1", "10.0.0.254", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-01", kEth0Index},
    {"New-2", "10.0.0.254", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-02", kEth0Index},
    {"Old-3", "10.0.0.20", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-03", kEth0Index},
    {"Far-4", "10.1.0.20", "255.255.255.0", "10.1.0.1", "00-1A-2B-00-00-04", kEth1Index},
};

// One check case: the CSV lines to check against kNetwork, and what the first planned device and
// the first refusal should be.
struct CheckCase {
  const char* name;
  std::string lines;     // after the header mac,ip,mask,gateway,new_mac,restore
  std::string refusal;   // the first refusal starts so; empty: none
  // The command bytes compared as characters, in the order they are sent; an empty string means no
  // datagram for that line.
  std::string commands;  // the first line's datagrams, as their command bytes
  std::string warning;   // the first line's first warning contains this; empty: none; "*": any
};

// Lets gtest print a failing case by its name and not by the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case is checked against the same four discovered devices, and its name becomes the test's
// name.
const CheckCase kCases[] = {
    {"NewAddressOnly", "00-1A-2B-00-00-01,10.0.0.30,,,,\n", "", ":", ""},
    {"EveryValueAndTheMacFirst",
     "00-1A-2B-00-00-03,10.0.0.31,255.255.0.0,10.0.0.2,02-00-00-00-00-03,\n", "", "<:;>", ""},
    {"NothingToChange", "00-1A-2B-00-00-03,10.0.0.20,255.255.255.0,,,\n", "", "", ""},
    {"UnknownMac", "00-1A-2B-00-00-09,10.0.0.30,,,,\n", "line 2: no device answers for", "", ""},
    {"AddressOfAnotherDevice", "00-1A-2B-00-00-01,10.0.0.20,,,,\n",
     "line 2: 10.0.0.20 would be shared with Old-3", ":", ""},
    {"AddressAnotherLineKeeps",
     "00-1A-2B-00-00-01,10.0.0.32,,,,\n00-1A-2B-00-00-03,,,10.0.0.9,,\n"
     "00-1A-2B-00-00-02,10.0.0.20,,,,\n",
     "line 4: 10.0.0.20 would be shared with Old-3", ":", ""},
    {"AddressesSwapped", "00-1A-2B-00-00-03,10.0.0.21,,,,\n00-1A-2B-00-00-04,10.0.0.20,,,,\n", "",
     ":", ""},
    {"ThisComputersAddress", "00-1A-2B-00-00-01,10.0.0.100,,,,\n",
     "line 2: 10.0.0.100 is this computer's own address", ":", ""},
    {"NetworkAddress", "00-1A-2B-00-00-01,10.0.0.0,,,,\n",
     "line 2: 10.0.0.0 is the address of the network", ":", "*"},
    {"BroadcastOfTheNewMask", "00-1A-2B-00-00-01,10.0.1.255,255.255.254.0,,,\n",
     "line 2: 10.0.1.255 is the broadcast address of the network 10.0.0.0/23", ":;", "*"},
    {"MaskNotContiguous", "00-1A-2B-00-00-03,,255.0.255.0,,,\n", "line 2: The subnet mask", ";",
     ""},
    {"GatewayOutsideIsAWarning", "00-1A-2B-00-00-01,10.0.0.30,,10.9.0.1,,\n", "", ":>",
     "The gateway 10.9.0.1 is outside the network 10.0.0.0/24"},
    {"OutsideTheInterfacesNetworkIsAWarning",
     "00-1A-2B-00-00-01,10.5.0.30,255.255.0.0,10.5.0.1,,\n", "", ":;>",
     "10.5.0.30 is outside 10.0.0.0/24, the network of interface eth0"},
    {"SharedFactoryAddressRestored", "00-1A-2B-00-00-03,10.0.0.254,,,,yes\n", "", ":",
     "would be shared with New-1"},
    {"NewMacShownByAnother", "00-1A-2B-00-00-03,,,,00-1A-2B-00-00-04,\n",
     "line 2: 00-1A-2B-00-00-04 is shown by Far-4", "<", ""},
    {"NewMacIsAGroupAddress", "00-1A-2B-00-00-03,,,,01-00-5E-00-00-01,\n",
     "line 2: 01-00-5E-00-00-01 is a group address", "<", ""},
    {"NewMacForASharedAddressEvenRestored", "00-1A-2B-00-00-01,,,,02-00-00-00-00-01,yes\n",
     "line 2: the set-mac datagram names its device by its address 10.0.0.254", "<", ""},
};

class PlanChecked : public PlanFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PlanChecked, AgainstTheDevicesListed) {
  // Every case starts from the same discovered network.
  Discover(kNetwork);
  const PlanCheck check = Check("mac,ip,mask,gateway,new_mac,restore\n" + GetParam().lines);
  if (GetParam().refusal.empty()) {
    EXPECT_FALSE(check.Refused()) << check.refusals.front();
  } else {
    ASSERT_TRUE(check.Refused());
    // rfind(prefix, 0) returns 0 only when the refusal begins with the expected text.
    EXPECT_EQ(check.refusals.front().rfind(GetParam().refusal, 0), 0u) << check.refusals.front();
  }
  // A refused plan still lists its planned devices; AddressOfAnotherDevice, for example, is
  // refused and still plans ":".
  ASSERT_FALSE(check.devices.empty());
  const PlannedDevice& first = check.devices.front();
  // Only the first planned device's datagrams are compared, even in cases that have several lines.
  EXPECT_EQ(std::string(first.commands.begin(), first.commands.end()), GetParam().commands);
  // "*" skips the warning check for refused lines whose warnings are not pinned down.
  if (GetParam().warning == "*") return;
  if (GetParam().warning.empty()) {
    EXPECT_TRUE(first.warnings.empty()) << first.warnings.front();
  } else {
    ASSERT_FALSE(first.warnings.empty());
    // The expected warning only has to appear somewhere in the first warning.
    EXPECT_NE(first.warnings.front().find(GetParam().warning), std::string::npos)
        << first.warnings.front();
  }
}

// The name generator makes each case's name the name of its test.
INSTANTIATE_TEST_SUITE_P(Cases, PlanChecked, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PlanMaking : public PlanFixture {};

TEST_F(PlanMaking, TwoDevicesWithOneMacAreRefusedNamingThem) {
  // Two devices show the same MAC at different addresses.
  Discover({{"A", "10.0.0.5", "255.255.255.0", "0.0.0.0", "00-1A-2B-00-00-07", kEth0Index},
            {"B", "10.0.0.6", "255.255.255.0", "0.0.0.0", "00-1A-2B-00-00-07", kEth0Index}});
  const PlanCheck check = Check("mac,ip\n00-1A-2B-00-00-07,10.0.0.9\n");
  ASSERT_EQ(check.refusals.size(), 1u);
  // The single refusal names both devices with their address and MAC, and says why a command by
  // MAC cannot be used.
  EXPECT_EQ(check.refusals[0],
            "line 2: 2 devices show 00-1A-2B-00-00-07: A (10.0.0.5, 00-1A-2B-00-00-07) and B "
            "(10.0.0.6, 00-1A-2B-00-00-07); a command named by it would reach them all");
}

TEST_F(PlanMaking, AModelWhoseGatewayIsNotShownNeedsTheGatewayInThePlan) {
  // Its reply holds a gateway, but its row shows 0.0.0.0: every set-address datagram would
  // send that back to it.
  Discover({{"Odd", "10.0.0.7", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-07", kEth0Index, 7}});
  // Without a gateway column the plan is refused, and the refusal names the model by its code.
  const PlanCheck without = Check("mac,ip\n00-1A-2B-00-00-07,10.0.0.8\n");
  ASSERT_EQ(without.refusals.size(), 1u);
  EXPECT_NE(without.refusals[0].find("is of a model this program does not know (code 7)"),
            std::string::npos)
      << without.refusals[0];
  // Giving the gateway in the plan is enough for the check to pass.
  const PlanCheck with = Check("mac,ip,gateway\n00-1A-2B-00-00-07,10.0.0.8,10.0.0.1\n");
  EXPECT_FALSE(with.Refused());
  // Its undo plan cannot know the gateway either, and says so by leaving it out.
  EXPECT_EQ(WritePlan(UndoEntries(with.devices)),
            "mac,ip,mask,gateway,name\r\n00-1A-2B-00-00-07,10.0.0.7,255.255.255.0,,Unknown\r\n");
}

TEST_F(PlanMaking, ARangeGivesTheChosenInMacOrderSkippingWhatIsTaken) {
  Discover(kNetwork);
  std::vector<DeviceTarget> listed;
  // Targets in listing order, so listed[0] is New-1 and listed[1] is New-2, as in kNetwork.
  for (const CDeviceRecord* d : engine.Devices().Listed()) listed.push_back(engine.TargetOf(*d));
  // The two new ones, listed in reverse MAC order.
  const std::vector<DeviceTarget> chosen = {listed[1], listed[0]};
  // Range parsing and planning are separate: ParseAddressRange fills range, and PlanRange hands
  // out addresses from it.
  AddressRange range;
  ASSERT_TRUE(ParseAddressRange("10.0.0.19-10.0.0.30", range));
  const RangePlan plan = PlanRange(chosen, listed, range, std::nullopt, 0x0A000014u);
  ASSERT_EQ(plan.error, "");
  // 10.0.0.20 is Old-3's and the gateway asked for.
  EXPECT_EQ(WritePlan(plan.entries),
            "mac,ip,mask,gateway,name\r\n"
            "00-1A-2B-00-00-01,10.0.0.19,,10.0.0.20,New-1\r\n"
            "00-1A-2B-00-00-02,10.0.0.21,,10.0.0.20,New-2\r\n");

  // 10.0.0.100 is this computer's; .254 the new ones' own, .255 the broadcast.
  ASSERT_TRUE(ParseAddressRange("10.0.0.100-10.0.0.102", range));
  // With a /24 mask the range .100 to .102 loses .100, eth0's own address, so the devices get .101
  // (0x0A000065) and .102 (0x0A000066).
  const RangePlan own = PlanRange(chosen, listed, range, 0xFFFFFF00u, std::nullopt);
  ASSERT_EQ(own.entries.size(), 2u);
  EXPECT_EQ(*own.entries[0].ip, 0x0A000065u);
  EXPECT_EQ(*own.entries[1].ip, 0x0A000066u);
  ASSERT_TRUE(ParseAddressRange("10.0.0.253-10.0.0.255", range));
  // .254 is held by the new devices and .255 is the /24 broadcast, which leaves only .253 for two
  // devices; the plan fails whole, with no partial entries.
  const RangePlan tooFew = PlanRange(chosen, listed, range, 0xFFFFFF00u, std::nullopt);
  EXPECT_EQ(tooFew.error, "the range 10.0.0.253-10.0.0.255 has 1 free address for 2 devices");
  EXPECT_TRUE(tooFew.entries.empty());
  // Rejected forms: a descending range, a lone address, a missing end, and an octet above 255.
  for (const char* bad : {"10.0.0.9-10.0.0.1", "10.0.0.1", "10.0.0.1-", "10.0.0.1-10.0.0.256"})
    EXPECT_FALSE(ParseAddressRange(bad, range)) << bad;
}

TEST_F(PlanMaking, TheUndoPlanPutsBackWhatTheDevicesShowedAndRunsAsItIs) {
  Discover(kNetwork);
  // New-1 and New-2 leave the shared factory address, and Old-3 gets only a new MAC.
  const PlanCheck check = Check(
      "mac,ip,new_mac\n00-1A-2B-00-00-01,10.0.0.40,\n00-1A-2B-00-00-02,10.0.0.41,\n"
      "00-1A-2B-00-00-03,,02-00-00-00-00-03\n");
  ASSERT_FALSE(check.Refused()) << check.refusals.front();
  const std::string undo = WritePlan(UndoEntries(check.devices));
  EXPECT_EQ(undo,
            "mac,ip,mask,gateway,new_mac,name,restore\r\n"
            "00-1A-2B-00-00-01,10.0.0.254,255.255.255.0,10.0.0.1,,New-1,yes\r\n"
            "00-1A-2B-00-00-02,10.0.0.254,255.255.255.0,10.0.0.1,,New-2,yes\r\n"
            "02-00-00-00-00-03,10.0.0.20,255.255.255.0,10.0.0.1,00-1A-2B-00-00-03,Old-3,\r\n");
  // Once the plan took, its undo plan passes the checks: the factory address is shared again.
  engine.EmptyList();
  // The network as it looks once the plan has taken effect; Far-4 is unchanged.
  Discover({{"New-1", "10.0.0.40", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-01", kEth0Index},
            {"New-2", "10.0.0.41", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-02", kEth0Index},
            {"Old-3", "10.0.0.20", "255.255.255.0", "10.0.0.1", "02-00-00-00-00-03", kEth0Index},
            kNetwork[3]});
  // The undo text is checked exactly as written: New-1's line sends ":" and Old-3's line sends
  // "<".
  const PlanCheck back = Check(undo);
  EXPECT_FALSE(back.Refused()) << back.refusals.front();
  ASSERT_EQ(back.devices.size(), 3u);
  EXPECT_EQ(std::string(back.devices[0].commands.begin(), back.devices[0].commands.end()), ":");
  EXPECT_EQ(std::string(back.devices[2].commands.begin(), back.devices[2].commands.end()), "<");
}

}  // namespace
}  // namespace enginetest
