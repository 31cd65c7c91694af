// Plan runs on generated fleets with faults: shared addresses and MAC addresses, passwords the
// run does not know, silent, slow and lying devices, lost datagrams, runs stopped part way.
// After every run: no device outside the plan changed; verified only where the device shows
// its target; the dry run named every device that then got a datagram, each with the datagrams
// it listed; and the undo plan, applied, puts back every device that changed. Each seed is one
// repeatable case.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/PlanWriter.h"
#include "run_fixture.h"

namespace enginetest {
namespace {

// Seeds that found a fault, kept: an undo plan that trusted a device's reply (a device that
// lied kept no line; 9, 13, 17, 19, 20), one whose way back is refused (141), a reply of the
// run's that arrived during the undo's discovery (146).
const std::uint32_t kKeptSeeds[] = {9, 13, 17, 19, 20, 141, 146};

std::string Ip(int host) {
  return "10.0.0." + std::to_string(host);
}

std::string Mac(int last, int first = 0) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X-00-00-00-00-%02X", first, last);
  return text;
}

class FaultInjection : public RunFixture, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  bool OnRunOutcomesChanged() override {
    undo = WritePlan(UndoEntries(run->Outcomes()));
    return true;
  }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  // A fleet of 3 to 8 devices on few addresses, a tenth of them sharing a MAC address.
  void MakeFleet() {
    const int count = Pick(3, 8);
    for (int k = 0; k < count; ++k) {
      const int macLast = Chance(10) && k > 0 ? Pick(1, k) : 0x10 + k;
      FleetDevice d =
          Device(("D" + std::to_string(k)).c_str(), Ip(Pick(1, 12)).c_str(), Mac(macLast).c_str());
      d.password = Chance(80) ? "pw" : "other";
      d.replyDelayMs = Chance(20) ? static_cast<std::uint64_t>(Pick(100, 1500)) : 0;
      if (Chance(10)) d.model = 7;
      fleet.devices.push_back(d);
    }
    fleet.lossRate = Chance(50) ? Pick(1, 3) / 100.0 : 0;
  }
  // Faults that start once the devices were listed.
  void MakeFaults() {
    for (FleetDevice& d : fleet.devices) {
      d.silent = Chance(8);
      d.lying = !d.silent && Chance(8);
    }
  }
  // Lines for a few devices: new addresses from a small pool, masks, gateways, MAC addresses.
  std::string MakePlan() {
    std::string csv = "mac,ip,mask,gateway,new_mac\n";
    std::set<std::string> named;
    for (const FleetDevice& d : fleet.devices) {
      if (!Chance(60)) continue;
      const std::string mac = MACAddressText(d.mac);
      if (!named.insert(mac).second) continue;
      csv += mac + ",";
      csv += Chance(70) ? Ip(Pick(1, 40)) : "";
      csv += ",";
      csv += Chance(20) ? "255.255.0.0" : "";
      csv += ",";
      csv += Chance(30) || d.model == 7 ? Ip(Pick(1, 3)) : "";
      csv += ",";
      csv += Chance(30) ? Mac(Pick(1, 60), 2) : "";
      csv += "\n";
    }
    return csv;
  }

  std::mt19937 random{GetParam()};
  std::string undo;
};

TEST_P(FaultInjection, EveryInvariantHoldsAfterTheRun) {
  MakeFleet();
  const std::vector<FleetDevice> before = fleet.devices;
  DiscoverFleet();
  const std::string csv = MakePlan();
  PlanText plan = ReadPlan(csv);
  if (!plan.Ok()) return;  // refused as it is read (an address given twice): nothing to run
  const PlanCheck check = CheckPlan(plan.entries, engine);
  MakeFaults();
  network.ClearSent();
  fleet.Skip();
  if (check.Refused()) {
    EXPECT_TRUE(Commands().empty());
    return;
  }
  // The dry run's datagrams, by the device's MAC address before the run.
  std::multiset<std::string> listed;
  for (const DeviceOutcome& o : DryRunOutcomes(check))
    if (o.result == Outcome::WouldChange)
      for (std::size_t k = 0; k < o.device.commands.size(); ++k)
        listed.insert(MACAddressText(o.device.before.mac) + " " +
                      std::to_string(o.device.commands[k]));

  StartRun(check, "pw");
  const bool interrupted = Chance(30);
  if (interrupted) {
    Advance(static_cast<std::uint64_t>(Pick(0, 3000)));
    run->Stop();
  }
  Finish();

  // Every datagram sent was one the dry run listed, each at most once.
  std::multiset<std::string> sent;
  for (const auto& datagram : Commands()) {
    std::string which = "unlisted";
    for (const DeviceOutcome& o : run->Outcomes())
      for (std::size_t k = 0; k < o.device.commands.size(); ++k) {
        BYTE bytes[DEVICE_PACKET_SIZE];
        DatagramOf(o.device, k, "").Write(bytes);
        if (std::equal(bytes, bytes + 42, datagram.bytes.begin()))
          which = MACAddressText(o.device.before.mac) + " " + std::to_string(o.device.commands[k]);
      }
    sent.insert(which);
  }
  EXPECT_TRUE(std::includes(listed.begin(), listed.end(), sent.begin(), sent.end())) << csv;
  if (!interrupted) {
    EXPECT_EQ(sent, listed) << csv;
  }

  // No device outside the plan changed; a verified one shows its target.
  for (std::size_t i = 0; i < fleet.devices.size(); ++i) {
    const FleetDevice& now = fleet.devices[i];
    const DeviceOutcome* planned = nullptr;
    for (const DeviceOutcome& o : run->Outcomes())
      if (o.device.found && o.device.Changes() &&
          std::memcmp(o.device.before.mac, before[i].mac, 6) == 0 &&
          std::memcmp(o.device.before.ip, before[i].ip, 4) == 0)
        planned = &o;
    if (planned == nullptr) {
      EXPECT_TRUE(now.SameSettings(before[i])) << now.name << " changed outside the plan\n" << csv;
      continue;
    }
    if (planned->result == Outcome::Verified) {
      const PlannedDevice& d = planned->device;
      EXPECT_TRUE(std::memcmp(now.ip, d.ip, 4) == 0 && std::memcmp(now.mask, d.mask, 4) == 0 &&
                  std::memcmp(now.gateway, d.gateway, 4) == 0 &&
                  std::memcmp(now.mac, d.mac, 6) == 0)
          << now.name << " verified without showing its target\n"
          << csv;
    }
  }

  // The undo plan, applied on a quiet network where every device answers truly, puts every
  // device back.
  for (FleetDevice& d : fleet.devices) {
    d.silent = false;
    d.lying = false;
    d.replyDelayMs = 0;
  }
  fleet.lossRate = 0;
  fleet.DropReplies();
  PlanText back = ReadPlan(undo);
  ASSERT_TRUE(back.Ok()) << undo;
  DiscoverFleet();
  const PlanCheck undoCheck = CheckPlan(back.entries, engine);
  if (undoCheck.Refused()) {
    // Only where a device did not take its change, so that the segment is not as the plan
    // left it: a datagram of the way back would reach two devices.
    bool allVerified = true;
    for (const DeviceOutcome& o : run->Outcomes())
      allVerified = allVerified && (o.result == Outcome::Verified || !o.device.Changes());
    EXPECT_FALSE(allVerified) << undoCheck.refusals.front() << "\n" << csv << undo;
    EXPECT_NE(undoCheck.refusals.front().find("datagram names its device by"), std::string::npos)
        << undoCheck.refusals.front();
    return;
  }
  StartRun(undoCheck, "pw");
  Finish();
  for (std::size_t i = 0; i < fleet.devices.size(); ++i) {
    FleetDevice now = fleet.devices[i];
    // The gateway of a model the list does not show was never known: it cannot be put back.
    if (now.model == 7) std::memcpy(now.gateway, before[i].gateway, 4);
    EXPECT_TRUE(now.SameSettings(before[i])) << now.name << " not put back\n" << csv << undo;
  }
}

INSTANTIATE_TEST_SUITE_P(Kept, FaultInjection, ::testing::ValuesIn(kKeptSeeds));
INSTANTIATE_TEST_SUITE_P(Generated, FaultInjection, ::testing::Range(1000u, 1300u));

}  // namespace
}  // namespace enginetest
