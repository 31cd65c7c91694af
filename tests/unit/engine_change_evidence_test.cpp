// A change is verified only by what its device answers after the send: by the identity it must
// have then, showing every changed value; a reset by silence and then an answer; a firmware
// switch by a changed reply. A device that answers throughout, answers as before or answers
// with another beside it is told as such, never as verified.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "run_fixture.h"

namespace enginetest {
namespace {

struct EvidenceCase {
  const char* name;
  std::function<void(FleetDevice&)> setUp;  // of the device changed, before the discovery
  const char* plan;                         // a plan's line after "mac,ip"; or "reset", "firmware"
  std::string result;                       // "verified: detail prefix"
  bool impostor = false;  // after the discovery, another device answers with its MAC address
};

void PrintTo(const EvidenceCase& c, std::ostream* os) {
  *os << c.name;
}

const EvidenceCase kEvidenceCases[] = {
    {"AddressTaken", [](FleetDevice&) {}, "00-00-00-00-00-0A,10.0.0.30", "verified"},
    {"AddressIgnoredForAWrongPassword", [](FleetDevice& d) { d.password = "secret"; },
     "00-00-00-00-00-0A,10.0.0.30", "not-confirmed: shows X 10.0.0.7 255.255.255.0 gw 10.0.0.1"},
    {"AddressShownByTwo", [](FleetDevice&) {}, "00-00-00-00-00-0A,10.0.0.30",
     "ambiguous: replies for 00-00-00-00-00-0A disagree", true},
    {"ResetRestarts", [](FleetDevice& d) { d.resetSilenceMs = 3000; }, "reset",
     "verified: silent, then answering again"},
    {"ResetRestartsSlowly", [](FleetDevice& d) { d.resetSilenceMs = 12000; }, "reset",
     "verified: silent, then answering again"},
    {"ResetIgnoredForAWrongPassword",
     [](FleetDevice& d) {
       d.password = "secret";
       d.resetSilenceMs = 3000;
     },
     "reset", "not-confirmed: answered throughout"},
    {"ResetNeverBack", [](FleetDevice& d) { d.resetSilenceMs = 1000000; }, "reset",
     "not-found: silent since the reset"},
    {"FirmwareSwitches", [](FleetDevice&) {}, "firmware", "verified"},
    {"FirmwareIgnoredForAWrongPassword", [](FleetDevice& d) { d.password = "secret"; }, "firmware",
     "not-confirmed: answers as before"},
    {"FirmwareSilentInUpdateMode", [](FleetDevice& d) { d.silentInUpdateMode = true; }, "firmware",
     "sent-unverifiable: no answer in"},
};

class Evidence : public RunFixture, public ::testing::WithParamInterface<EvidenceCase> {};

TEST_P(Evidence, OnlyWhatWasSeenAfterTheSend) {
  const EvidenceCase& c = GetParam();
  fleet.devices = {Device("X", "10.0.0.7", "00-00-00-00-00-0A"),
                   Device("Y", "10.0.0.8", "00-00-00-00-00-0B")};
  c.setUp(fleet.devices[0]);
  DiscoverFleet();
  PlanCheck check;
  const std::string plan = c.plan;
  if (plan == "reset" || plan == "firmware") {
    check = CheckInstruction(DevicesWithMac(engine, fleet.devices[0].mac).front(),
                             plan == "reset" ? ChangeKind::Reset : ChangeKind::Firmware, engine);
  } else {
    check = CheckCsv("mac,ip\n" + plan + "\n");
  }
  ASSERT_FALSE(check.Refused()) << check.refusals.front();
  if (c.impostor) {
    FleetDevice other = fleet.devices[0];
    other.name = "Z";
    other.lying = true;
    fleet.devices.push_back(other);
  }
  StartRun(check);
  Finish();
  const DeviceOutcome& o = run->Outcomes().front();
  const std::string result =
      std::string(OutcomeCode(o.result)) + (o.detail.empty() ? "" : ": " + o.detail);
  EXPECT_EQ(result.substr(0, c.result.size()), c.result) << result;
  // The neighbour was never changed.
  EXPECT_TRUE(fleet.devices[1].SameSettings(Device("Y", "10.0.0.8", "00-00-00-00-00-0B")));
}

INSTANTIATE_TEST_SUITE_P(Changes, Evidence, ::testing::ValuesIn(kEvidenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunFixture, TheCheckEndsAsSoonAsEveryDeviceShowsItsChange) {
  fleet.devices = {Device("X", "10.0.0.7", "00-00-00-00-00-0A"),
                   Device("Y", "10.0.0.8", "00-00-00-00-00-0B")};
  fleet.devices[1].replyDelayMs = 1200;  // slow to answer
  DiscoverFleet();
  const PlanCheck check =
      CheckCsv("mac,ip\n00-00-00-00-00-0A,10.0.0.30\n00-00-00-00-00-0B,10.0.0.31\n");
  StartRun(check);
  Advance(100);
  Advance(1000);
  EXPECT_FALSE(run->Finished()) << "Y has not answered yet";
  Advance(2000);
  EXPECT_TRUE(run->Finished());
  EXPECT_EQ(Results(), (std::vector<std::string>{"X verified", "Y verified"}));
}

}  // namespace
}  // namespace enginetest
