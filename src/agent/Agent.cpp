/*
 * Keeps one segment's devices on the broker by standing in as the engine's observer: each callback
 * first goes to the watch rounds, then the agent records what was heard in a table keyed by the
 * MAC's topic form. Each retained device message is republished only when its content changes or
 * its last-seen time has aged. The watch's event lines get the segment added and are published,
 * and a "gone" event removes the device and empties its retained topic. While the link is down,
 * events wait in the backlog and gone MACs in m_goneWhileAway, and OnConnected replays both.
 * Retained devices left from before this start are gathered through a wildcard subscription and
 * emptied by ClearStale.
 */
#include "agent/Agent.h"

#include <nlohmann/json.hpp>

#include "agent/Topics.h"
#include "cli/DeviceListText.h"

namespace agent {
namespace {

// How long a clean end waits for the broker to take the agent's offline state.
constexpr int kOfflineWaitMs = 2000;

double SecondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

// m_backlog is built from m_settings after m_settings has taken the moved settings, which works
// only because m_settings is declared before m_backlog in the class.
Agent::Agent(Settings settings, cli::WatchRounds& rounds, MqttLink& link,
             std::function<void(const std::string&)> message)
    : m_settings(std::move(settings)),
      m_rounds(rounds),
      m_link(link),
      m_message(std::move(message)),
      m_backlog(m_settings.backlogLimit) {}

// The watch hears everything first, so that its event goes out before the device's state.
bool Agent::OnListEmptied() {
  // The cast calls the watch's handler through the DeviceObserver interface, so the watch's own
  // override runs.
  return static_cast<DeviceObserver&>(m_rounds).OnListEmptied();
}

void Agent::OnDeviceAppeared(CDeviceRecord& device) {
  static_cast<DeviceObserver&>(m_rounds).OnDeviceAppeared(device);
  Heard(device);
}

void Agent::OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) {
  static_cast<DeviceObserver&>(m_rounds).OnDeviceHeardAgain(device, hintsChanged);
  Heard(device);
}

void Agent::OnDiscoveryStarted() {
  static_cast<DeviceObserver&>(m_rounds).OnDiscoveryStarted();
  m_roundStart = std::chrono::steady_clock::now();
  // Starting m_lastHeard at the round's start makes the round's discovery time 0 when no device
  // answers.
  m_lastHeard = m_roundStart;
  ++m_roundCount;
  // The stale check is tried only here, so it happens at the first round start once the gone-after
  // time has passed.
  ClearStale();
}

void Agent::OnDiscoveryEnded(std::uint64_t lost) {
  static_cast<DeviceObserver&>(m_rounds).OnDiscoveryEnded(lost);
  m_lost += lost;
  // This is the time to the last reply heard in the round, not to the round's end.
  m_lastDiscoverySeconds = SecondsBetween(m_roundStart, m_lastHeard);
}

void Agent::OnPortUnavailable(const std::string& message) {
  static_cast<DeviceObserver&>(m_rounds).OnPortUnavailable(message);
}

void Agent::Heard(const CDeviceRecord& device) {
  // Nothing is recorded before SetEngine, or once the watch's Ended() returns 0 or more.
  if (m_engine == nullptr || m_rounds.Ended() >= 0) return;
  m_lastHeard = std::chrono::steady_clock::now();
  DeviceFacts facts = cli::FactsOf(device, m_engine->Devices());
  const std::string mac = MacLevel(facts.mac);
  if (mac.empty()) return;
  const std::time_t now = std::time(nullptr);
  // try_emplace keeps the segment and firstSeen from the first hearing; later hearings only
  // refresh the facts and lastSeen.
  auto [it, added] = m_devices.try_emplace(mac);
  Entry& entry = it->second;
  if (added) {
    entry.device.segment = m_settings.segment;
    entry.device.firstSeen = now;
  }
  entry.device.facts = std::move(facts);
  entry.device.lastSeen = now;
  // Hearing the device again cancels a pending gone message and keeps ClearStale from emptying its
  // topic.
  m_goneWhileAway.erase(mac);
  m_fromBefore.erase(mac);
  PublishDevice(entry, false);
}

void Agent::PublishDevice(Entry& entry, bool force) {
  if (!m_link.Connected()) return;
  // What the device is, without the times: a change of it is published at once; the last-seen
  // time alone about once a gone-after time, so that a reader sees the device is still there.
  const std::string values = DeviceRecord(entry.device, ExportFormat::Json);
  // The gone-after time in whole seconds, at least 1: 90000 ms gives 90 s, and 500 ms gives 1 s.
  const auto refresh =
      static_cast<std::time_t>(std::max<std::uint64_t>(m_settings.goneAfterMs / 1000, 1));
  // If the device was published at lastSeen 1000 with a refresh of 90, a hearing at 1080 with the
  // same values is skipped, and one at 1090 is published.
  if (!force && values == entry.published &&
      entry.device.lastSeen - entry.publishedLastSeen < refresh)
    return;
  const std::string mac = MacLevel(entry.device.facts.mac);
  // A zero message id counts as a failure: the published fields stay as they were, so the next
  // hearing tries again.
  if (m_link.Publish(DeviceTopic(m_settings.segment, mac), DeviceMessage(entry.device), true) == 0)
    return;
  entry.published = values;
  entry.publishedLastSeen = entry.device.lastSeen;
}

// An unsent clearing is queued for OnConnected, which sends it again.
void Agent::PublishGone(const std::string& mac) {
  // An empty retained message takes the device off the broker's retained state.
  if (!m_link.Connected() || m_link.Publish(DeviceTopic(m_settings.segment, mac), "", true) == 0)
    m_goneWhileAway.insert(mac);
}

void Agent::PublishOnline() {
  m_link.Publish(AgentTopic(m_settings.segment),
                 OnlineMessage(m_settings.segment, m_started, m_devices.size()), true);
}

// Drops one trailing newline and, for a line that starts with '{', adds the segment as the first
// member: {"event":"gone"} becomes {"segment":"lab","event":"gone"}.
std::string Agent::Json(const std::string& line) const {
  std::string out = line;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  if (!out.empty() && out.front() == '{')
    out.insert(1, "\"segment\":\"" + m_settings.segment + "\",");
  return out;
}

bool Agent::OnEventLine(const std::string& line) {
  const std::string event = Json(line);
  // Read as JSON, not as text: the writer's spacing is its own.
  const nlohmann::json parsed = nlohmann::json::parse(event, nullptr, false);
  if (parsed.is_object() && parsed.value("event", "") == "gone") {
    const std::string mac = MacLevel(parsed.value("mac", ""));
    if (!mac.empty()) {
      m_devices.erase(mac);
      PublishGone(mac);
    }
  }
  if (!m_link.Connected() || m_link.Publish(EventsTopic(m_settings.segment), event, false) == 0)
    m_backlog.Keep(event);
  return true;  // the broker's absence does not end the watch
}

void Agent::OnConnected() {
  if (m_message) m_message("connected to the broker; publishing segment " + m_settings.segment);
  m_saidAway = false;
  // QoS 0: the broker sends the retained state at once, not held back by its in-flight queue.
  if (!m_staleChecked) m_link.Subscribe(DeviceTopic(m_settings.segment, "+"), 0);
  PublishOnline();
  for (auto& [mac, entry] : m_devices) PublishDevice(entry, true);
  // The set is moved out and cleared before the loop, because PublishGone puts back any MAC it
  // still cannot clear.
  const std::set<std::string> gone = std::move(m_goneWhileAway);
  m_goneWhileAway.clear();
  for (const std::string& mac : gone) PublishGone(mac);
  if (const std::uint64_t dropped = m_backlog.TakeDropped(); dropped > 0 && m_message)
    m_message(std::to_string(dropped) +
              " events were dropped, the oldest first, while the broker could not be reached "
              "(the backlog keeps " +
              std::to_string(m_settings.backlogLimit) +
              "); every device's state is published again");
  // Events that fail to publish again go back into the backlog for the next connection.
  for (std::string& event : m_backlog.Take())
    if (m_link.Publish(EventsTopic(m_settings.segment), event, false) == 0)
      m_backlog.Keep(std::move(event));
}

void Agent::OnDisconnected(const std::string& why) {
  // Several disconnections in one outage count once and are reported once; OnConnected resets the
  // flag.
  if (m_saidAway) return;
  m_saidAway = true;
  ++m_connectionsLost;
  if (m_message)
    m_message("the broker cannot be reached (" + why +
              "); discovery goes on and the events are kept (up to " +
              std::to_string(m_settings.backlogLimit) + ") until it can");
}

void Agent::OnMessage(const std::string& topic, const std::string& payload, bool retained) {
  // An empty retained payload is already cleared, so it is not a candidate.
  if (!retained || m_staleChecked || payload.empty()) return;
  TopicParts parts;
  if (!SplitTopic(topic, parts) || parts.kind != "devices" || parts.segment != m_settings.segment)
    return;
  // Devices already heard in this run are never counted as left from before.
  if (m_devices.count(parts.mac) == 0) m_fromBefore.insert(parts.mac);
}

void Agent::ClearStale() {
  if (m_staleChecked || !m_link.Connected()) return;
  const double up = SecondsBetween(m_startedSteady, std::chrono::steady_clock::now());
  // This is measured on the steady clock from construction: with a gone-after time of 90 s and
  // rounds every 30 s, the rounds at 0, 30 and 60 s return here, and the one at 90 s clears.
  if (up * 1000.0 < static_cast<double>(m_settings.goneAfterMs)) return;
  m_staleChecked = true;
  m_link.Unsubscribe(DeviceTopic(m_settings.segment, "+"));
  if (!m_fromBefore.empty() && m_message)
    m_message(std::to_string(m_fromBefore.size()) +
              " devices that the broker kept from before this start did not answer: cleared");
  for (const std::string& mac : m_fromBefore) PublishGone(mac);
  m_fromBefore.clear();
}

void Agent::SayOffline() {
  if (!m_link.Connected()) return;
  const int mid = m_link.Publish(AgentTopic(m_settings.segment), OfflineMessage(), true);
  // Message id 0 means nothing was queued, so there is nothing to wait for.
  if (mid != 0) m_link.WaitPublished(mid, kOfflineWaitMs);
}

AgentFigures Agent::Figures() const {
  AgentFigures figures;
  figures.segment = m_settings.segment;
  figures.connected = m_link.Connected();
  figures.repliesLost = m_lost;
  figures.lastDiscoverySeconds = m_lastDiscoverySeconds;
  figures.rounds = m_roundCount;
  figures.eventsDropped = m_backlog.DroppedInAll();
  figures.connectionsLost = m_connectionsLost;
  // Devices are listed in the hash map's order, which is not sorted.
  for (const auto& [mac, entry] : m_devices) figures.devices.push_back(entry.device);
  return figures;
}

}  // namespace agent
