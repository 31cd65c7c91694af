// scan --broker: the inventory of every segment from the broker's retained state. After the
// subscriptions, a message of its own on a topic of its own marks the end: the broker sends a
// subscriber the retained messages in order, before anything published later, so when the
// mark comes back every retained device has come.
#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "agent/Commands.h"
#include "agent/Messages.h"
#include "agent/MqttLink.h"
#include "agent/Topics.h"
#include "cli/IntervalTimer.h"
#include "platform/system/Resources.h"
#include "res/ResourceIds.h"
#include "text/JsonText.h"
#include "text/TimeText.h"

namespace agent {
namespace {

// How long the broker has to answer, from the start to the end of the retained state.
constexpr unsigned kAnswerSeconds = 30;

std::uint32_t AddressValue(const std::string& ip) {
  in_addr a{};
  return inet_pton(AF_INET, ip.c_str(), &a) == 1 ? ntohl(a.s_addr) : 0xFFFFFFFFu;
}

class Inventory final {
 public:
  explicit Inventory(std::string pattern) : m_pattern(std::move(pattern)) {}

  void Take(const std::string& topic, const std::string& payload) {
    TopicParts parts;
    if (!SplitTopic(topic, parts)) {
      Skip(topic, "not a topic of a segment's devices or agent");
      return;
    }
    if (!m_pattern.empty() && !SegmentMatches(m_pattern, parts.segment)) return;
    std::string error;
    if (parts.kind == "agent") {
      AgentStatus status;
      if (!ReadAgentMessage(payload, status, error)) return Skip(topic, error);
      m_agents[parts.segment] = status;
      return;
    }
    if (parts.kind != "devices" || payload.empty()) return;
    SegmentDevice device;
    if (!ReadDeviceMessage(payload, device, error)) return Skip(topic, error);
    if (device.segment != parts.segment || MacLevel(device.facts.mac) != parts.mac)
      return Skip(topic, "its segment or MAC is not the topic's");
    m_devices[{parts.segment, parts.mac}] = std::move(device);
  }

  // The devices in segment order, then by address, then by MAC.
  std::vector<const SegmentDevice*> Ordered() const {
    std::vector<const SegmentDevice*> out;
    for (const auto& entry : m_devices) out.push_back(&entry.second);
    std::stable_sort(out.begin(), out.end(), [](const SegmentDevice* a, const SegmentDevice* b) {
      if (a->segment != b->segment) return a->segment < b->segment;
      return AddressValue(a->facts.ip) < AddressValue(b->facts.ip);
    });
    return out;
  }

  // Segments whose agent is not online, with their devices' latest last-seen time.
  void SayOffline() const {
    std::map<std::string, std::pair<std::size_t, std::time_t>> segments;
    for (const auto& [key, device] : m_devices) {
      auto& [count, latest] = segments[device.segment];
      ++count;
      latest = std::max(latest, device.lastSeen);
    }
    for (const auto& [segment, counted] : segments) {
      const auto agent = m_agents.find(segment);
      if (agent != m_agents.end() && agent->second.online) continue;
      Say("segment " + segment + ": the agent is " +
          (agent == m_agents.end() ? std::string("not known to the broker")
                                   : std::string("offline")) +
          "; its " + std::to_string(counted.first) + " devices are as last seen, at the latest " +
          Rfc3339Utc(counted.second));
    }
  }

 private:
  void Skip(const std::string& topic, const std::string& why) {
    Say("a retained message on " + JsonString(topic) + " is skipped: " + why);
  }

  std::string m_pattern;
  std::map<std::pair<std::string, std::string>, SegmentDevice> m_devices;
  std::map<std::string, AgentStatus> m_agents;
};

std::string InventoryText(const std::vector<const SegmentDevice*>& devices, ExportFormat format) {
  std::string out;
  if (format == ExportFormat::Csv)
    out = CsvHeading({AfxLoadString(IDS_DEVICE_NAME), AfxLoadString(IDS_IP_ADDRESS),
                      AfxLoadString(IDS_SUBNET_MASK), AfxLoadString(IDS_GATEWAY_IP),
                      AfxLoadString(IDS_MAC), AfxLoadString(IDS_VERSION)});
  if (format == ExportFormat::Json) out = "[";
  bool first = true;
  for (const SegmentDevice* device : devices) {
    if (format == ExportFormat::Json) {
      out += first ? "\n  " : ",\n  ";
      first = false;
    }
    out += DeviceRecord(*device, format);
  }
  if (format == ExportFormat::Json) out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace

int RunBrokerScan(const cli::Invocation& invocation) {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return cli::kExitCannotRun;
  BrokerSettings broker;
  if (!ReadBrokerSettingsSaid(invocation, broker)) return cli::kExitUsage;
  const std::string clientId = "lanorix-scan-" + std::to_string(getpid());
  const std::string markTopic = std::string(kTopicRoot) + "mark/" + clientId;
  Inventory inventory(invocation.Value("--segment"));
  MqttLink* linkPtr = nullptr;
  int pending = 0;  // subscriptions not yet acknowledged
  bool subscribed = false;
  std::string lastProblem = "no answer";

  MqttLink::Handlers handlers;
  handlers.connected = [&] {
    if (subscribed) return;  // reconnected: what came before still counts
    // QoS 0: the retained state comes at once, not held back by the broker's in-flight queue.
    pending = 3;
    linkPtr->Subscribe(DeviceTopic("+", "+"), 0);
    linkPtr->Subscribe(AgentTopic("+"), 0);
    linkPtr->Subscribe(markTopic, 0);
  };
  handlers.subscribed = [&](int) {
    if (--pending == 0) {
      subscribed = true;
      linkPtr->Publish(markTopic, "end", false);
    }
  };
  handlers.disconnected = [&](const std::string& why) { lastProblem = why; };
  handlers.message = [&](const std::string& topic, const std::string& payload, bool) {
    if (topic == markTopic) {
      loop->Exit(cli::kExitOk);
      return;
    }
    inventory.Take(topic, payload);
  };
  MqttLink link(clientId, std::nullopt, handlers);
  linkPtr = &link;
  std::string error;
  if (!link.Start(broker, error)) {
    Say(error);
    return cli::kExitCannotRun;
  }
  cli::IntervalTimer deadline(kAnswerSeconds * 1000u, [&] {
    Say("the broker did not give its retained state within " + std::to_string(kAnswerSeconds) +
        " s (" + lastProblem + ")");
    loop->Exit(cli::kExitCannotRun);
  });
  const int status = loop->Run();
  link.Stop();
  if (status != cli::kExitOk) return status;

  const std::string text = InventoryText(inventory.Ordered(), invocation.Format());
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  const int writeError = errno;
  inventory.SayOffline();
  if (!written) {
    Say(std::string("the device list could not be written: ") + std::strerror(writeError));
    return cli::kExitCannotWrite;
  }
  return cli::kExitOk;
}

}  // namespace agent
