// watch --broker: every segment's events as the agents publish them, one JSON line each, as
// they come; an agent that goes offline or comes online is said on standard error.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "agent/Commands.h"
#include "agent/Messages.h"
#include "agent/MqttLink.h"
#include "agent/Topics.h"
#include "text/JsonText.h"

namespace agent {
namespace {}  // namespace

int RunBrokerWatch(const cli::Invocation& invocation) {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return cli::kExitCannotRun;
  BrokerSettings broker;
  if (!ReadBrokerSettingsSaid(invocation, broker)) return cli::kExitUsage;
  const std::string pattern = invocation.Value("--segment");
  MqttLink* linkPtr = nullptr;
  bool saidAway = false;
  std::string error;
  MqttLink::Handlers handlers;
  handlers.connected = [&] {
    saidAway = false;
    Say("connected to the broker");
    linkPtr->Subscribe(EventsTopic("+"), 1);
    linkPtr->Subscribe(AgentTopic("+"), 1);
  };
  handlers.disconnected = [&](const std::string& why) {
    if (saidAway) return;
    saidAway = true;
    Say("the broker cannot be reached (" + why + "); trying again");
  };
  handlers.message = [&](const std::string& topic, const std::string& payload, bool retained) {
    TopicParts parts;
    if (!SplitTopic(topic, parts) || (!pattern.empty() && !SegmentMatches(pattern, parts.segment)))
      return;
    if (parts.kind == "agent") {
      AgentStatus status;
      if (!retained && ReadAgentMessage(payload, status, error))
        Say("segment " + parts.segment + ": the agent is " +
            (status.online ? "online" : "offline"));
      return;
    }
    if (parts.kind != "events" || retained) return;
    // One line for each event whatever came: the event as one line of JSON, keys in order.
    const auto event = nlohmann::ordered_json::parse(payload, nullptr, false);
    if (event.is_discarded() || !event.is_object()) {
      Say("an event on " + JsonString(topic) + " is skipped: not a JSON object");
      return;
    }
    const std::string line =
        event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
        std::fflush(stdout) != 0) {
      Say(std::string("the events could not be written: ") + std::strerror(errno));
      loop->Exit(cli::kExitCannotWrite);
    }
  };
  MqttLink link("lanorix-watch-" + std::to_string(getpid()), std::nullopt, handlers);
  linkPtr = &link;
  if (!link.Start(broker, error)) {
    Say(error);
    return cli::kExitCannotRun;
  }
  const int status = loop->Run();
  link.Stop();
  return status;
}

}  // namespace agent
