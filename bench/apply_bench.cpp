// The plan engine's own cost for a box of devices, on the test doubles (no pace, no network
// delay): a plan of N lines read and checked against N listed devices, and a run that sends
// each its datagram and checks all N by identity at the end of the next discovery.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DeviceEngine.h"
#include "engine/PlanCheck.h"
#include "engine/PlanReader.h"
#include "engine/PlanRun.h"
#include "platform/system/Services.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryNetwork.h"
#include "protocol/AddressText.h"
#include "res/StringTable.h"

namespace {

// Records which timers are running instead of running them, so the benchmark advances the run
// itself by calling OnTimer. engine[1] tracks the rescan timer, and engine[0] tracks any other
// engine timer.
class HandTimers final : public EngineTimers, public RunTimer, public RunProgress {
 public:
  void StartTimer(EngineTimer timer, UINT) override { engine[timer == EngineTimer::Rescan] = true; }
  void StopTimer(EngineTimer timer) override { engine[timer == EngineTimer::Rescan] = false; }
  void StartRunTimer(unsigned) override { run = true; }
  void StopRunTimer() override { run = false; }
  void OnRunFinished() override { finished = true; }
  bool engine[2] = {false, false};
  bool run = false;
  bool finished = false;
};

struct Box {
  // For k from 0 to N-1, this builds a reply with MAC 00-1A-2B-00-hi-lo, the matching plan line,
  // and the reply that device gives once it has taken the plan.
  explicit Box(std::size_t devices) {
    RegisterStringTable();
    network.SetInterfaces({MemoryNetwork::Interface(2, "eth0", 0x0A000001u, 8)});
    plan = "mac,ip,mask,gateway\n";
    for (std::size_t k = 0; k < devices; ++k) {
      DEVICE_PACKET p = DEVICE_PACKET::Request('9');
      const std::uint32_t host = static_cast<std::uint32_t>(k) + 10;
      const BYTE ip[4] = {10, 0, static_cast<BYTE>(host >> 8), static_cast<BYTE>(host)};
      const BYTE mask[4] = {255, 0, 0, 0};
      const BYTE mac[6] = {0, 0x1A, 0x2B, 0, static_cast<BYTE>(k >> 8), static_cast<BYTE>(k)};
      std::memcpy(p.ip, ip, 4);
      std::memcpy(p.mask, mask, 4);
      std::memcpy(p.mac, mac, 6);
      std::memcpy(p.name, "Device", 6);
      p.model = DEVICE_MODEL_NQ710;
      replies.emplace_back(DEVICE_PACKET_SIZE);
      p.Write(*reinterpret_cast<BYTE(*)[DEVICE_PACKET_SIZE]>(replies.back().data()));
      const std::size_t next = k + 1;
      plan += MACAddressText(mac) + ",10.1." + std::to_string(next >> 8) + "." +
              std::to_string(next & 0xFF) + ",255.0.0.0,10.0.0.1\n";
      // What it shows once it took the plan.
      DEVICE_PACKET after = p;
      after.ip[1] = 1;
      after.ip[2] = static_cast<BYTE>(next >> 8);
      after.ip[3] = static_cast<BYTE>(next);
      const BYTE gateway[4] = {10, 0, 0, 1};
      std::memcpy(after.gateway, gateway, 4);
      taken.emplace_back(DEVICE_PACKET_SIZE);
      after.Write(*reinterpret_cast<BYTE(*)[DEVICE_PACKET_SIZE]>(taken.back().data()));
    }
  }
  void Discover(const std::vector<std::vector<std::uint8_t>>& answers) {
    engine.Refresh();
    List(answers);
  }
  void List(const std::vector<std::vector<std::uint8_t>>& answers) {
    DatagramInfo where;
    where.interfaceIndex = 2;
    where.localAddr = 0x0AFFFFFFu;
    for (const auto& r : answers) engine.ListReply(r.data(), where);
  }

  ManualClock clock;
  MemoryNetwork network;
  // Only the clock and the network are supplied, and every other service slot is null.
  ScopedServices services{{&clock, &network, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
  HandTimers timers;
  struct Quiet final : DeviceObserver {
  } observer;
  EngineSettings settings;
  // engine is declared after timers, observer and settings, so they exist when it is constructed
  // from them.
  DeviceEngine engine{timers, observer, settings};
  std::string plan;
  std::vector<std::vector<std::uint8_t>> replies;
  std::vector<std::vector<std::uint8_t>> taken;
};

void BM_PlanReadAndCheck(benchmark::State& state) {
  Box box(static_cast<std::size_t>(state.range(0)));
  // Discovery runs once before timing, so each iteration only reads and checks the plan.
  box.Discover(box.replies);
  for (auto _ : state) {
    const PlanText plan = ReadPlan(box.plan);
    const PlanCheck check = CheckPlan(plan.entries, box.engine);
    // A refused plan, or one that matched a different number of devices than there are replies,
    // ends the benchmark with an error.
    if (check.Refused() || check.devices.size() != box.replies.size())
      state.SkipWithError("the plan was refused");
    benchmark::DoNotOptimize(check.devices.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlanReadAndCheck)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PlanRunSendAndVerify(benchmark::State& state) {
  Box box(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Untimed setup restores the same start for every run: a fresh discovery, a fresh check, an
    // empty sent record and a cleared finished flag.
    state.PauseTiming();
    box.Discover(box.replies);
    const PlanCheck check = CheckPlan(ReadPlan(box.plan).entries, box.engine);
    box.network.ClearSent();
    box.timers.finished = false;
    state.ResumeTiming();
    // No pace: the program's own cost per datagram, then the check of every device.
    PlanRun run(box.engine, box.timers, box.timers, check.devices, RunSettings{0, 0});
    run.Start("bench");
    while (box.timers.run && run.DatagramsSent() < run.DatagramCount()) run.OnTimer();
    run.OnTimer();  // the wait before the check: its discovery starts
    // Within the check's discovery, the devices answer with the addresses the plan gave them.
    box.List(box.taken);
    box.engine.OnTimer(EngineTimer::Discovery);  // the window closes: every device is checked
    std::size_t verified = 0;
    for (const DeviceOutcome& o : run.Outcomes()) verified += o.result == Outcome::Verified;
    // The message carries the first outcome's code and detail, prefixed when the run never
    // finished.
    if (!box.timers.finished || verified != box.replies.size()) {
      state.SkipWithError((std::string(box.timers.finished ? "" : "unfinished; ") +
                           OutcomeCode(run.Outcomes().front().result) + ": " +
                           run.Outcomes().front().detail)
                              .c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlanRunSendAndVerify)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
