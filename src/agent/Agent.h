// The agent of one segment: the watch's rounds of discovery, and what they find published to
// the broker (Topics.h): each device's state retained, each event, the agent's own state.
// While the broker cannot be reached discovery goes on; the events wait in a bounded backlog
// and, once connected again, the agent's state and every device are published anew, the
// devices gone meanwhile cleared, then the events kept.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "agent/EventBacklog.h"
#include "agent/Messages.h"
#include "agent/MqttLink.h"
#include "cli/WatchRounds.h"

namespace agent {

// What the metrics endpoint shows; read on the event loop's thread.
struct AgentFigures {
  std::string segment;
  bool connected = false;
  std::uint64_t repliesLost = 0;    // in all
  double lastDiscoverySeconds = 0;  // from the request to the end of the last round
  std::uint64_t rounds = 0;
  std::uint64_t eventsDropped = 0;  // from the backlog, in all
  std::uint64_t connectionsLost = 0;
  std::vector<SegmentDevice> devices;  // as last heard
};

class Agent final : public DeviceObserver {
 public:
  struct Settings {
    std::string segment;
    std::uint64_t goneAfterMs = 0;
    std::size_t backlogLimit = 0;
  };

  // rounds: the watch whose observer the agent stands in for (it hears everything first).
  Agent(Settings settings, cli::WatchRounds& rounds, MqttLink& link,
        std::function<void(const std::string&)> message);
  void SetEngine(DeviceEngine& engine) { m_engine = &engine; }

  // The watch's event line (JSON): published, or kept while the broker is away.
  bool OnEventLine(const std::string& line);
  void OnConnected();
  void OnDisconnected(const std::string& why);
  // A message the broker sent: a retained device of this segment from before this start.
  void OnMessage(const std::string& topic, const std::string& payload, bool retained);
  // Publishes the agent offline (the broker keeps no will on a clean end) and waits a little
  // for the broker to take it.
  void SayOffline();

  AgentFigures Figures() const;

 private:
  struct Entry {
    SegmentDevice device;
    std::string published;  // the message last published, empty when none
    std::time_t publishedLastSeen = 0;
  };

  bool OnListEmptied() override;
  void OnDeviceAppeared(CDeviceRecord& device) override;
  void OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) override;
  void OnDiscoveryStarted() override;
  void OnDiscoveryEnded(std::uint64_t lost) override;
  void OnPortUnavailable(const std::string& message) override;

  void Heard(const CDeviceRecord& device);
  void PublishDevice(Entry& entry, bool force);
  void PublishGone(const std::string& mac);
  void PublishOnline();
  void ClearStale();
  std::string Json(const std::string& line) const;

  Settings m_settings;
  cli::WatchRounds& m_rounds;
  MqttLink& m_link;
  std::function<void(const std::string&)> m_message;
  DeviceEngine* m_engine = nullptr;
  std::unordered_map<std::string, Entry> m_devices;  // by MAC (topic form)
  std::set<std::string> m_goneWhileAway;
  // Devices the broker holds from before this start; cleared when not heard in the gone-after
  // time.
  std::set<std::string> m_fromBefore;
  bool m_staleChecked = false;
  EventBacklog m_backlog;
  std::time_t m_started = std::time(nullptr);
  std::chrono::steady_clock::time_point m_startedSteady = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point m_roundStart{};
  bool m_saidAway = false;  // the broker's absence said, once a stretch
  std::chrono::steady_clock::time_point m_lastHeard{};
  std::uint64_t m_lost = 0;
  double m_lastDiscoverySeconds = 0;
  std::uint64_t m_roundCount = 0;
  std::uint64_t m_connectionsLost = 0;
};

}  // namespace agent
