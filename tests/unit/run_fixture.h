// A plan's run on the engine against a fleet of devices on the in-memory network (fleet_sim.h):
// time moves by hand; the engine's timers, the run's timer and the devices' replies keep step.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/PlanRun.h"
#include "fleet_sim.h"
#include "plan_fixture.h"
#include "protocol/AddressText.h"

namespace enginetest {

inline FleetDevice Device(const char* name, const char* ip, const char* mac,
                          const char* gateway = "10.0.0.1", int interfaceIndex = kEth0Index) {
  FleetDevice d;
  d.name = name;
  ReadIPAddressText(ip, d.ip);
  ReadIPAddressText(gateway, d.gateway);
  ReadMACAddressText(mac, d.mac);
  d.interfaceIndex = interfaceIndex;
  d.Remember();
  return d;
}

class RunFixture : public PlanFixture, public RunTimer, public RunProgress {
 protected:
  void StartRunTimer(unsigned ms) override { runDue = timers.now + ms; }
  void StopRunTimer() override { runDue.reset(); }
  void OnRunFinished() override { ++finishedCalls; }

  // Moves time on in steps of at most 50 ms: the devices hear and answer in between.
  void Advance(std::uint64_t ms) {
    const std::uint64_t end = timers.now + ms;
    while (timers.now < end) {
      std::uint64_t next = std::min<std::uint64_t>(end, timers.now + 50);
      if (runDue && *runDue < next) next = *runDue;
      for (const auto& [timer, due] : timers.due)
        if (due < next) next = due;
      if (next < timers.now) next = timers.now;
      clock.Advance(next - timers.now);
      timers.now = next;
      for (bool fired = true; fired;) {
        fired = false;
        for (auto it = timers.due.begin(); it != timers.due.end(); ++it)
          if (it->second <= timers.now) {
            const EngineTimer timer = it->first;
            timers.due.erase(it);
            engine.OnTimer(timer);
            fired = true;
            break;
          }
        if (!fired && runDue && *runDue <= timers.now && run) {
          runDue.reset();
          run->OnTimer();
          fired = true;
        }
        fleet.Pump(timers.now);
      }
      fleet.Pump(timers.now);
    }
  }
  // A discovery that lists the fleet, its window closed.
  void DiscoverFleet() {
    ASSERT_TRUE(engine.Refresh());
    Advance(12000);
    ASSERT_FALSE(engine.Discovering());
  }
  PlanCheck CheckCsv(const std::string& csv) { return CheckPlan(Entries(csv), engine); }
  void StartRun(const PlanCheck& check, const std::string& password = "",
                RunSettings settings = {}) {
    RunTimer& timer = *this;
    RunProgress& told = *this;
    run = std::make_unique<PlanRun>(engine, timer, told, check.devices, settings);
    run->Start(password);
  }
  // Runs until the run finished (at most a simulated ten minutes).
  void Finish() {
    for (int i = 0; i < 600 && !run->Finished(); ++i) Advance(1000);
    ASSERT_TRUE(run->Finished());
  }
  std::vector<std::string> Results() const {
    std::vector<std::string> out;
    for (const DeviceOutcome& o : run->Outcomes())
      out.push_back(o.device.before.name + " " + OutcomeCode(o.result));
    return out;
  }
  std::vector<MemoryNetwork::Datagram> Commands() const {
    std::vector<MemoryNetwork::Datagram> out;
    for (const auto& d : network.Sent())
      if (d.bytes[3] != DEVICE_CMD_DISCOVER) out.push_back(d);
    return out;
  }

  Fleet fleet{network, settings.localPort};
  std::optional<std::uint64_t> runDue;
  std::unique_ptr<PlanRun> run;
  int finishedCalls = 0;
};

}  // namespace enginetest
