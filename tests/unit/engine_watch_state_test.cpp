// What a watch tells of the devices by their MAC: appeared, changed (with the values before),
// gone after the gone-after time, and forgotten then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/WatchState.h"

namespace {

// Fixes mask, gateway, version and interface, so cases differ only in the MAC, IP and name each
// one passes, and any change event comes from those three.
WatchedDevice Dev(const char* mac, const char* ip, const char* name = "Lab") {
  WatchedDevice d;
  d.mac = mac;
  d.name = name;
  d.ip = ip;
  d.mask = "255.255.255.0";
  d.gateway = "10.0.0.1";
  d.version = "1.20";
  d.interfaceName = "eth0";
  return d;
}

// "appeared 00-..-01 10.0.0.5", "changed 00-..-01 10.0.0.6 was 10.0.0.5", "gone ..."
std::string Line(const WatchEvent& e) {
  // The event code, MAC and IP. A Changed event also gets the IP from before, so a change of name
  // alone reads "was" with the same IP, as in ANameIsAChangeToo.
  std::string line = std::string(WatchEventCode(e.kind)) + " " + e.device.mac + " " + e.device.ip;
  if (e.kind == WatchEvent::Kind::Changed) line += " was " + e.before.ip;
  return line;
}

// At atMs each device in heard goes to Heard in order, and then Sweep runs at the same time.
// events lists the lines expected from both, with Heard's lines first.
struct Step {
  std::uint64_t atMs;
  std::vector<WatchedDevice> heard;  // then a sweep
  std::vector<std::string> events;
};

// name becomes the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P, so it must be
// a valid test name.
struct StateCase {
  const char* name;
  std::vector<Step> steps;
};

const char kMac1[] = "00-1A-2B-3C-4D-01";
const char kMac2[] = "00-1A-2B-3C-4D-02";

// The gone-after time is 3000 ms. In ANewMacAtAnOldAddress, MAC1 was last heard at 0: the sweep at
// 2999 keeps it and the sweep at 3000 tells it gone, so a device goes once 3000 ms have passed. In
// GoneOnce, the device is told gone once and then forgotten, so at 5000 it appears again rather
// than changing.
const StateCase kCases[] = {
    {"FirstHeardAppearsThenNothingWhileTheSame",
     {{0,
       {Dev(kMac1, "10.0.0.5"), Dev(kMac2, "10.0.0.6")},
       {"appeared 00-1A-2B-3C-4D-01 10.0.0.5", "appeared 00-1A-2B-3C-4D-02 10.0.0.6"}},
      {1000, {Dev(kMac2, "10.0.0.6"), Dev(kMac1, "10.0.0.5")}, {}}}},
    {"AnotherAddressIsAChangeWithTheValuesBefore",
     {{0, {Dev(kMac1, "10.0.0.5")}, {"appeared 00-1A-2B-3C-4D-01 10.0.0.5"}},
      {1000, {Dev(kMac1, "10.0.0.9")}, {"changed 00-1A-2B-3C-4D-01 10.0.0.9 was 10.0.0.5"}},
      {2000, {Dev(kMac1, "10.0.0.9")}, {}}}},
    {"ANewMacAtAnOldAddressIsOneGoneAndOneAppeared",
     {{0, {Dev(kMac1, "10.0.0.5")}, {"appeared 00-1A-2B-3C-4D-01 10.0.0.5"}},
      {1000, {Dev(kMac2, "10.0.0.5")}, {"appeared 00-1A-2B-3C-4D-02 10.0.0.5"}},
      {2999, {Dev(kMac2, "10.0.0.5")}, {}},
      {3000, {Dev(kMac2, "10.0.0.5")}, {"gone 00-1A-2B-3C-4D-01 10.0.0.5"}}}},
    {"GoneOnceThenForgottenAndAppearingAgain",
     {{0, {Dev(kMac1, "10.0.0.5")}, {"appeared 00-1A-2B-3C-4D-01 10.0.0.5"}},
      {3000, {}, {"gone 00-1A-2B-3C-4D-01 10.0.0.5"}},
      {4000, {}, {}},
      {5000, {Dev(kMac1, "10.0.0.7")}, {"appeared 00-1A-2B-3C-4D-01 10.0.0.7"}}}},
    {"TheMacIsReadInAnyTypedForm",
     {{0, {Dev("00:1a:2b:3c:4d:01", "10.0.0.5")}, {"appeared 00-1A-2B-3C-4D-01 10.0.0.5"}},
      {10, {Dev("001A2B3C4D01", "10.0.0.5")}, {}}}},
    {"WhereItWasHeardAloneIsNoChange",
     {{0, {Dev(kMac1, "10.0.0.5")}, {"appeared 00-1A-2B-3C-4D-01 10.0.0.5"}},
      {10,
       {[] {
         // Same MAC, IP and name, but another interface and a warning. The empty expectation shows
         // that neither field is compared.
         WatchedDevice d = Dev(kMac1, "10.0.0.5");
         d.interfaceName = "eth1";
         d.warnings = {"duplicate-ip"};
         return d;
       }()},
       {}}}},
    {"ANameIsAChangeToo",
     {{0, {Dev(kMac1, "10.0.0.5", "Lab")}, {"appeared 00-1A-2B-3C-4D-01 10.0.0.5"}},
      {10,
       {Dev(kMac1, "10.0.0.5", "Lab-FW")},
       {"changed 00-1A-2B-3C-4D-01 10.0.0.5 was 10.0.0.5"}}}},
    {"AMacThatIsNoneIsIgnored", {{0, {Dev("not-a-mac", "10.0.0.5")}, {}}}},
};

// Runs TellEventsByMac once for each entry of kCases.
class WatchStateCases : public ::testing::TestWithParam<StateCase> {};

// Each case starts from a fresh state. The lines from every step are compared whole, so an extra,
// missing or reordered event fails at that step's time.
TEST_P(WatchStateCases, TellEventsByMac) {
  WatchState state(3000);
  for (const Step& step : GetParam().steps) {
    std::vector<std::string> events;
    for (const WatchedDevice& d : step.heard)
      if (auto e = state.Heard(d, step.atMs)) events.push_back(Line(*e));
    for (const WatchEvent& e : state.Sweep(step.atMs)) events.push_back(Line(e));
    EXPECT_EQ(events, step.events) << "at " << step.atMs;
  }
}

// Names each instance after its case so that failures can be found by name.
INSTANTIATE_TEST_SUITE_P(Cases, WatchStateCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Middle MAC heard again at 2000. At the sweep at 3000 the other two have reached 3000 ms and come
// out in the order first heard (05 before 09), not sorted by MAC.
TEST(WatchState, GoneDevicesAreToldInTheOrderFirstKnownAndForgotten) {
  WatchState state(3000);
  const char* macs[] = {"00-00-00-00-00-05", "00-00-00-00-00-01", "00-00-00-00-00-09"};
  for (const char* mac : macs) state.Heard(Dev(mac, "10.0.0.1"), 0);
  state.Heard(Dev(macs[1], "10.0.0.1"), 2000);
  std::vector<std::string> gone;
  for (const WatchEvent& e : state.Sweep(3000)) gone.push_back(e.device.mac);
  EXPECT_EQ(gone, (std::vector<std::string>{macs[0], macs[2]}));
  EXPECT_EQ(state.Size(), 1u);
  // The values told when gone are those of its last reply.
  WatchEvent last = state.Sweep(5000).at(0);
  EXPECT_EQ(last.device.mac, macs[1]);
  EXPECT_EQ(state.Size(), 0u);
}

TEST(WatchState, HoldsOnlyTheDevicesHeardWithinTheGoneAfterTime) {
  // Ten thousand MACs, each heard once, a round of a hundred a second: never more than the
  // rounds within the gone-after time hold.
  WatchState state(3000);
  // Round r hears 100 new MACs at r*1000 and then sweeps. MACs heard at (r-3)*1000 are exactly
  // 3000 ms old and go, so rounds r-2, r-1 and r stay, at most 300.
  std::size_t most = 0;
  for (std::uint64_t round = 0; round < 100; ++round) {
    for (int k = 0; k < 100; ++k) {
      const std::uint64_t n = round * 100 + static_cast<std::uint64_t>(k);
      // 17 characters plus the NUL. n is at most 9999, so n >> 8 is at most 0x27 and both parts
      // fit in two hex digits.
      char mac[18];
      std::snprintf(mac, sizeof mac, "02-00-00-00-%02X-%02X", static_cast<unsigned>(n >> 8),
                    static_cast<unsigned>(n & 0xFF));
      state.Heard(Dev(mac, "10.0.0.1"), round * 1000);
    }
    state.Sweep(round * 1000);
    most = std::max(most, state.Size());
  }
  EXPECT_EQ(most, 300u);
}

TEST(WatchState, DevicesSharingAMacAreOneDeviceAndTheMacIsNotedOnce) {
  WatchState state(3000);
  std::vector<std::string> told;
  // Each round sweeps first and then hears every IP under the one MAC, all at the same time.
  auto round = [&](std::uint64_t at, std::vector<const char*> ips) {
    for (const WatchEvent& e : state.Sweep(at)) told.push_back(Line(e));
    for (const char* ip : ips)
      if (auto e = state.Heard(Dev(kMac1, ip), at)) told.push_back(Line(*e));
  };
  // Two replies for one MAC in one round: the first appears, and the second raises no event but
  // marks the MAC as shared.
  round(0, {"10.0.0.5", "10.0.0.6"});
  EXPECT_EQ(told, std::vector<std::string>{"appeared 00-1A-2B-3C-4D-01 10.0.0.5"});
  EXPECT_EQ(state.TakeShared(), std::vector<std::string>{kMac1});
  round(1000, {"10.0.0.5", "10.0.0.6"});
  round(2000, {"10.0.0.5", "10.0.0.6"});
  EXPECT_EQ(told.size(), 1u) << "no change back and forth each round";
  // TakeShared hands out each shared MAC once. Later rounds with the same sharing add nothing.
  EXPECT_TRUE(state.TakeShared().empty()) << "noted once";
  // The first heard in a round is compared: answering in the other order is a change.
  round(3000, {"10.0.0.6", "10.0.0.5"});
  EXPECT_EQ(told.back(), "changed 00-1A-2B-3C-4D-01 10.0.0.6 was 10.0.0.5");
}

TEST(WatchState, AKnownDeviceIsABaselineWithoutAnEvent) {
  // Gone-after of 1 ms. Know records both MACs at 0 with no event. MAC1 heard again at 1 is
  // unchanged, and MAC2, 1 ms old, goes at the sweep.
  WatchState state(1);
  state.Know(Dev(kMac1, "10.0.0.5"), 0);
  state.Know(Dev(kMac2, "10.0.0.6"), 0);
  EXPECT_FALSE(state.Heard(Dev(kMac1, "10.0.0.5"), 1).has_value());
  const std::vector<WatchEvent> gone = state.Sweep(1);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(Line(gone[0]), "gone 00-1A-2B-3C-4D-02 10.0.0.6");
}

}  // namespace
