// The device engine on its own, with no window: the in-memory network, a manual clock for the
// services, timers that the test fires by hand, and an observer that writes down what it hears.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devices/CDeviceRecord.h"
#include "engine/DeviceEngine.h"
#include "platform/system/Services.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryNetwork.h"
#include "res/StringTable.h"

namespace enginetest {

// The engine's two timers as due times; Advance fires those that fall due, in time order.
class HandTimers final : public EngineTimers {
 public:
  void StartTimer(EngineTimer timer, UINT ms) override { due[timer] = now + ms; }
  void StopTimer(EngineTimer timer) override { due.erase(timer); }
  bool Running(EngineTimer timer) const { return due.count(timer) != 0; }
  // Moves time on by ms; each timer that falls due on the way reaches the engine.
  void Advance(DeviceEngine& engine, std::uint64_t ms) {
    const std::uint64_t end = now + ms;
    for (;;) {
      auto next = due.end();
      for (auto it = due.begin(); it != due.end(); ++it)
        if (it->second <= end && (next == due.end() || it->second < next->second)) next = it;
      if (next == due.end()) break;
      now = next->second;
      if (clock != nullptr && clock->NowMs() < now) clock->Advance(now - clock->NowMs());
      const EngineTimer timer = next->first;
      due.erase(next);
      engine.OnTimer(timer);
    }
    now = end;
    if (clock != nullptr && clock->NowMs() < now) clock->Advance(now - clock->NowMs());
  }
  std::map<EngineTimer, std::uint64_t> due;
  // When set, the services' clock keeps the timers' time.
  ManualClock* clock = nullptr;
  std::uint64_t now = 0;
};

// Each call of the observer as one line.
class Diary final : public DeviceObserver {
 public:
  bool OnListEmptied() override {
    lines.push_back("emptied");
    return true;
  }
  // Devices told together are one line: "appeared a, b".
  void OnDevicesAppeared(const std::vector<CDeviceRecord*>& devices) override {
    std::string line = "appeared";
    for (const CDeviceRecord* device : devices)
      line += (line.size() > 8 ? ", " : " ") + std::string(device->FieldView(CDeviceRecord::NAME));
    lines.push_back(line);
  }
  void OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) override {
    lines.push_back("again " + std::string(device.FieldView(CDeviceRecord::NAME)) +
                    (hintsChanged ? " hints" : ""));
  }
  void OnHintsChanged() override { lines.push_back("hints"); }
  void OnOnlineCount(std::int32_t count) override {
    lines.push_back("online " + std::to_string(count));
  }
  void OnDiscoveryStarted() override { lines.push_back("started"); }
  void OnDiscoveryEnded(std::uint64_t lost) override {
    lines.push_back("ended lost " + std::to_string(lost));
  }
  void OnPortUnavailable(const std::string& message) override { lines.push_back(message); }
  void OnCommandSent(const CommandReport& report) override {
    lines.push_back(std::string(report.sent ? "sent " : "failed ") + report.target.name + " on " +
                    report.interfaceName);
    reports.push_back(report);
  }
  void OnCommandRefused(const CommandReport& report) override {
    lines.push_back("refused " + report.why);
    reports.push_back(report);
  }
  void OnChangesChecked(const std::vector<CheckedChange>& c) override { checked = c; }
  void OnCommandLogFailed(const std::string& why) override { logFailures.push_back(why); }
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }
  std::vector<std::string> lines;
  std::vector<CommandReport> reports;
  std::vector<CheckedChange> checked;
  std::vector<std::string> logFailures;
};

// A device's reply.
inline std::vector<std::uint8_t> Reply(const char* name, const BYTE ip[4], BYTE macLast) {
  DEVICE_PACKET p = DEVICE_PACKET::Request('9');
  std::memcpy(p.ip, ip, 4);
  const BYTE mask[4] = {255, 255, 255, 0};
  std::memcpy(p.mask, mask, 4);
  const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, macLast};
  std::memcpy(p.mac, mac, 6);
  std::memcpy(p.name, name, std::strlen(name));
  p.model = DEVICE_MODEL_NQ710;
  p.versionMajor = 1;
  p.versionMinor = 0x20;
  BYTE bytes[DEVICE_PACKET_SIZE];
  p.Write(bytes);
  return std::vector<std::uint8_t>(bytes, bytes + DEVICE_PACKET_SIZE);
}

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr int kEth0 = 2;
  static constexpr int kEth1 = 3;

  static NetworkInterface Interface(int index, const char* name, std::uint32_t address, int prefix,
                                    bool up = true) {
    return MemoryNetwork::Interface(index, name, address, prefix, up);
  }
  void SetUp() override {
    RegisterStringTable();
    network.SetInterfaces(
        {Interface(kEth0, "eth0", 0x0A000064u, 24), Interface(kEth1, "eth1", 0x0A010064u, 24)});
  }

  // A reply arrives on an interface, sent to that interface's broadcast address; it waits
  // to be read with others that came before, or is read at once.
  void Queue(const std::vector<std::uint8_t>& reply, int interfaceIndex) {
    DatagramInfo where;
    where.interfaceIndex = interfaceIndex;
    where.localAddr = interfaceIndex == kEth0 ? 0x0A0000FFu : 0x0A0100FFu;
    network.Inject(settings.localPort, reply, where);
  }
  void Arrive(const std::vector<std::uint8_t>& reply, int interfaceIndex) {
    Queue(reply, interfaceIndex);
    network.Deliver();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const CDeviceRecord* d : engine.Devices().Listed())
      names.emplace_back(d->FieldView(CDeviceRecord::NAME));
    return names;
  }

  MemoryNetwork network;
  ManualClock clock;
  ScopedServices services{{&clock, &network, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
  EngineSettings settings;
  HandTimers timers;
  Diary diary;
  DeviceEngine engine{timers, diary, settings};
};

}  // namespace enginetest
