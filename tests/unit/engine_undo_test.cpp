// The undo plan of a run, as its outcomes stand at every moment: each device named as it is,
// given back exactly what changed; applied, it puts back every device that changed, and a
// device that is gone no longer keeps the others from their way back.
#include <gtest/gtest.h>

#include "engine/PlanWriter.h"
#include "run_fixture.h"

namespace enginetest {
namespace {

class Undo : public RunFixture {
 protected:
  bool OnRunOutcomesChanged() override {
    undo = WritePlan(UndoEntries(run->Outcomes()));
    ++rewrites;
    return true;
  }
  // Runs a plan (its own discovery first) to its end.
  void RunPlan(const std::string& csv, const std::string& password = "") {
    DiscoverFleet();
    const PlanCheck check = CheckCsv(csv);
    ASSERT_FALSE(check.Refused()) << check.refusals.front();
    StartRun(check, password);
    Finish();
  }
  std::string undo;
  int rewrites = 0;
};

TEST_F(Undo, AppliedItPutsBackEveryDeviceThatChanged) {
  fleet.devices = {
      Device("A", "10.0.0.7", "00-00-00-00-00-0A"), Device("B", "10.0.0.8", "00-00-00-00-00-0B"),
      Device("C", "10.0.0.9", "00-00-00-00-00-0C"), Device("D", "10.0.0.10", "00-00-00-00-00-0D"),
      Device("U", "10.0.0.11", "00-00-00-00-00-0E", "10.0.0.3")};
  fleet.devices[1].password = "other";  // B ignores the change
  fleet.devices[4].model = 7;           // its gateway is not listed
  const std::vector<FleetDevice> before = fleet.devices;
  RunPlan(
      "mac,ip,mask,gateway,new_mac\n"
      "00-00-00-00-00-0A,10.0.0.30,255.255.0.0,,02-00-00-00-00-0A\n"
      "00-00-00-00-00-0B,10.0.0.31,,,\n"
      "00-00-00-00-00-0C,,,,02-00-00-00-00-0C\n"
      "00-00-00-00-00-0E,10.0.0.32,,10.0.0.3,\n");
  EXPECT_EQ(Results(), (std::vector<std::string>{"A verified", "B not-confirmed", "C verified",
                                                 "Unknown verified"}));
  // Named as they are now, each giving back only what changed; B, not known to have changed,
  // is given back its address all the same.
  EXPECT_EQ(undo,
            "mac,ip,mask,gateway,new_mac,name,restore\r\n"
            "02-00-00-00-00-0A,10.0.0.7,255.255.255.0,,00-00-00-00-00-0A,A,yes\r\n"
            "00-00-00-00-00-0B,10.0.0.8,,,,B,yes\r\n"
            "02-00-00-00-00-0C,,,,00-00-00-00-00-0C,C,yes\r\n"
            "00-00-00-00-00-0E,10.0.0.11,,10.0.0.3,,Unknown,yes\r\n");
  EXPECT_EQ(undo.find("other"), std::string::npos) << "no password is written";

  // C is gone meanwhile: its line is told not-found and the others go back.
  fleet.devices.erase(fleet.devices.begin() + 2);
  const std::string plan = undo;
  network.ClearSent();
  fleet.Skip();
  RunPlan(plan);
  std::vector<std::string> codes;
  for (const DeviceOutcome& o : run->Outcomes()) codes.push_back(OutcomeCode(o.result));
  EXPECT_EQ(codes, (std::vector<std::string>{"verified", "unchanged", "not-found", "verified"}));
  EXPECT_TRUE(fleet.devices[0].SameSettings(before[0]));
  EXPECT_TRUE(fleet.devices[1].SameSettings(before[1]));
  EXPECT_TRUE(fleet.devices[3].SameSettings(before[4]));
}

TEST_F(Undo, ADeviceIsInItBeforeItsFirstDatagramGoes) {
  fleet.devices = {Device("A", "10.0.0.7", "00-00-00-00-00-0A"),
                   Device("B", "10.0.0.8", "00-00-00-00-00-0B")};
  DiscoverFleet();
  const PlanCheck check =
      CheckCsv("mac,ip\n00-00-00-00-00-0A,10.0.0.30\n00-00-00-00-00-0B,10.0.0.31\n");
  network.ClearSent();
  StartRun(check);
  // A's datagram went at once; B's not yet: the plan gives back A only, not knowing whether it
  // took.
  EXPECT_EQ(Commands().size(), 1u);
  EXPECT_EQ(undo, "mac,ip,mask,gateway,name,restore\r\n00-00-00-00-00-0A,10.0.0.7,,,A,yes\r\n");
  run->Stop();
  EXPECT_EQ(Results(), (std::vector<std::string>{"A not-confirmed", "B not-sent"}));
  EXPECT_EQ(undo, "mac,ip,mask,gateway,name,restore\r\n00-00-00-00-00-0A,10.0.0.7,,,A,yes\r\n");
}

TEST_F(Undo, AMacChangeNotKnownToHaveTakenIsUndoneByEitherName) {
  fleet.devices = {Device("A", "10.0.0.7", "00-00-00-00-00-0A")};
  DiscoverFleet();
  const PlanCheck check =
      CheckCsv("mac,ip,new_mac\n00-00-00-00-00-0A,10.0.0.30,02-00-00-00-00-0A\n");
  fleet.devices[0].silent = true;  // never seen again
  StartRun(check);
  Finish();
  EXPECT_EQ(Results(), (std::vector<std::string>{"A not-found"}));
  EXPECT_EQ(undo,
            "mac,ip,mask,gateway,new_mac,name,restore\r\n"
            "02-00-00-00-00-0A,10.0.0.7,,,00-00-00-00-00-0A,A,yes\r\n"
            "00-00-00-00-00-0A,10.0.0.7,,,,A,yes\r\n");
}

}  // namespace
}  // namespace enginetest
