// Memory of lanorix watch over 1,000 devices for minutes of its time: a round a second on the
// in-memory network, every device answering each round, while each round 5 devices take
// another address and 5 leave for good as 5 new ones come (their MACs never seen again), so
// that the watch tells appeared, changed and gone all along and forgets the devices gone. The
// heap in use is taken after each simulated minute; it must stay flat after the first
// (heap_growth_per_minute near 0). Resident memory is only meaningful in a fresh process: run
// it on its own, --benchmark_filter=BM_WatchMemory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "BenchMemory.h"
#include "cli/WatchRounds.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryNetwork.h"
#include "res/StringTable.h"

namespace {

constexpr std::uint64_t kRoundMs = 1000;
constexpr int kRoundsPerMinute = 60;
constexpr int kDevices = 1000;
constexpr int kChurnPerRound = 5;
constexpr int kEthIndex = 2;

// The discovery window never closes between rounds a second apart: its timer need not run.
class NoTimers final : public EngineTimers {
 public:
  void StartTimer(EngineTimer, UINT) override {}
  void StopTimer(EngineTimer) override {}
};

// Device number id: MAC 02-00-00-<id>, an address of 10.<id>.
DEVICE_PACKET Device(std::uint32_t id, std::uint32_t moves) {
  DEVICE_PACKET p = DEVICE_PACKET::Request('9');
  const std::uint32_t host = id + moves * 7919;
  const BYTE ip[4] = {10, static_cast<BYTE>(host >> 16), static_cast<BYTE>(host >> 8),
                      static_cast<BYTE>(host)};
  const BYTE mask[4] = {255, 0, 0, 0};
  const BYTE mac[6] = {0x02,
                       0x00,
                       0x00,
                       static_cast<BYTE>(id >> 16),
                       static_cast<BYTE>(id >> 8),
                       static_cast<BYTE>(id)};
  std::memcpy(p.ip, ip, 4);
  std::memcpy(p.mask, mask, 4);
  std::memcpy(p.mac, mac, 6);
  const std::string name = "Dev-" + std::to_string(id);
  std::memcpy(p.name, name.data(), std::min<std::size_t>(name.size(), 16));
  p.model = DEVICE_MODEL_NQ710;
  p.versionMajor = 1;
  p.versionMinor = 0x20;
  return p;
}

void BM_WatchMemory(benchmark::State& state) {
  const int minutes = static_cast<int>(state.range(0));
  RegisterStringTable();
  for (auto _ : state) {
    ManualClock clock;
    MemoryNetwork network;
    network.SetInterfaces({MemoryNetwork::Interface(kEthIndex, "eth0", 0x0A000001u, 8)});
    ScopedServices services{
        {&clock, &network, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
    EngineSettings settings;
    NoTimers timers;
    std::uint64_t lines = 0;
    std::uint64_t messages = 0;
    cli::WatchRounds::Output output;
    output.line = [&lines](const std::string& line) {
      benchmark::DoNotOptimize(line.data());
      ++lines;
      return true;
    };
    output.message = [&messages](const std::string&) { ++messages; };
    output.clock = [] { return std::time_t{1700000000}; };
    cli::WatchRounds rounds(ExportFormat::Json, 3 * kRoundMs, output);
    DeviceEngine engine(timers, rounds, settings);
    rounds.SetEngine(engine);

    struct Live {
      std::uint32_t id;
      std::uint32_t moves;
    };
    std::vector<Live> devices;
    for (std::uint32_t id = 0; id < kDevices; ++id) devices.push_back(Live{id, 0});
    std::uint32_t nextId = kDevices;
    DatagramInfo where;
    where.interfaceIndex = kEthIndex;

    std::vector<double> heap;
    double heapMax = 0;
    std::size_t watchedMax = 0;
    long rssFirst = 0;
    for (int round = 0; round < minutes * kRoundsPerMinute; ++round) {
      for (int k = 0; k < kChurnPerRound; ++k) {
        const std::size_t at = static_cast<std::size_t>(round * 2 * kChurnPerRound + k) % kDevices;
        devices[at] = Live{nextId++, 0};                    // one leaves for good, a new one comes
        ++devices[(at + kChurnPerRound) % kDevices].moves;  // another takes a new address
      }
      rounds.Round();
      for (const Live& d : devices) {
        BYTE bytes[DEVICE_PACKET_SIZE];
        Device(d.id, d.moves).Write(bytes);
        network.Inject(settings.localPort, bytes, sizeof bytes, where);
      }
      network.Deliver();
      network.ClearSent();  // the double's record of the requests is not the watch's memory
      clock.Advance(kRoundMs);
      watchedMax = std::max(watchedMax, rounds.State().Size());
      heapMax = std::max(heapMax, HeapInUse());
      if ((round + 1) % kRoundsPerMinute == 0) {
        heap.push_back(HeapInUse());
        if (heap.size() == 1) rssFirst = ResidentBytes();
      }
    }
    if (rounds.Ended() >= 0 || heap.size() < 2) {
      state.SkipWithError("the watch ended early");
      break;
    }
    state.counters["heap_after_1_minute"] = heap.front();
    state.counters["heap_at_the_end"] = heap.back();
    state.counters["heap_max"] = heapMax;
    state.counters["heap_growth_per_minute"] =
        (heap.back() - heap.front()) / static_cast<double>(heap.size() - 1);
    state.counters["rss_growth_after_1_minute"] = static_cast<double>(ResidentBytes() - rssFirst);
    state.counters["devices_held_max"] = static_cast<double>(watchedMax);
    state.counters["engine_records"] = static_cast<double>(engine.Devices().RecordCount());
    state.counters["events"] = static_cast<double>(lines);
    state.counters["lost_lines"] = static_cast<double>(messages);
  }
}
BENCHMARK(BM_WatchMemory)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
