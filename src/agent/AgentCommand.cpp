/*
 * Runs the agent subcommand, and sends the other broker commands to their runners. It checks the
 * segment name, the broker settings and the named interfaces, then may start a metrics server. It
 * wires the watch rounds so their event lines go to the agent, opens an MQTT link whose will marks
 * the agent offline, and lets the engine host report to the agent. It runs one round at once and
 * then one every interval on the event loop; once the loop exits, it publishes offline state
 * before stopping the link.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "agent/Agent.h"
#include "agent/Commands.h"
#include "agent/MetricsServer.h"
#include "agent/MetricsText.h"
#include "agent/Topics.h"
#include "cli/EngineHost.h"
#include "cli/IntervalTimer.h"
#include "platform/system/DatagramSocket.h"

namespace agent {
namespace {

// Events kept while the broker is away, unless --backlog says otherwise.
constexpr unsigned kBacklogEvents = 10000;

// The indexes of the interfaces named; false (said) for a name that no interface up has.
bool InterfacesNamed(const std::vector<std::string>& names, std::vector<int>& indexes) {
  // Interfaces are looked up once, at start; the first name with no interface that is up stops the
  // search, and an empty list succeeds with no indexes.
  const std::vector<NetworkInterface> present = ListNetworkInterfaces();
  for (const std::string& name : names) {
    const auto it =
        std::find_if(present.begin(), present.end(),
                     [&name](const NetworkInterface& i) { return i.name == name && i.up; });
    if (it == present.end()) {
      Say("no network interface " + name + " is up here");
      return false;
    }
    indexes.push_back(it->index);
  }
  return true;
}

}  // namespace

int RunBrokerCommand(const cli::Invocation& invocation) {
  if (invocation.command == "agent") return RunAgent(invocation);
  if (invocation.command == "watch") return RunBrokerWatch(invocation);
  // Any command other than agent or watch runs as a scan.
  return RunBrokerScan(invocation);
}

int RunAgent(const cli::Invocation& invocation) {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return cli::kExitCannotRun;
  const std::string segment = invocation.Value("--segment");
  if (const std::string problem = SegmentNameProblem(segment); !problem.empty()) {
    Say(problem);
    return cli::kExitUsage;
  }
  BrokerSettings broker;
  if (!ReadBrokerSettingsSaid(invocation, broker)) return cli::kExitUsage;
  std::vector<int> interfaces;
  if (!InterfacesNamed(invocation.Values("--interface"), interfaces)) return cli::kExitCannotRun;
  const unsigned interval = invocation.Number("--interval", cli::kWatchIntervalSeconds);
  // Widening to 64 bits before multiplying by 1000 avoids wrapping: 5000000 s gives 5000000000 ms,
  // beyond 32 bits.
  const unsigned goneAfter = invocation.Number("--gone-after", interval * cli::kGoneAfterIntervals);

  std::string error;
  // agent stays null until theAgent exists; the lambdas capture it by reference and see it then,
  // and output.line lets lines through until that point.
  Agent* agent = nullptr;
  std::unique_ptr<MetricsServer> metrics;
  if (invocation.Has("--metrics")) {
    metrics = std::make_unique<MetricsServer>();
    if (!metrics->Start(invocation.Value("--metrics"), error)) {
      Say(error);
      return cli::kExitCannotRun;
    }
  }
  // The figures as they stand, for the metrics' own thread to serve.
  const auto showFigures = [&metrics, &agent] {
    if (metrics && agent != nullptr) metrics->Update(MetricsText(agent->Figures()));
  };
  cli::WatchRounds::Output output;
  output.line = [&agent](const std::string& line) {
    return agent == nullptr || agent->OnEventLine(line);
  };
  output.message = Say;
  cli::WatchRounds rounds(ExportFormat::Json, std::uint64_t{goneAfter} * 1000u, output);
  // The status the watch ends with becomes the loop's exit status, which RunAgent returns.
  rounds.onEnded = [loop](int status) { loop->Exit(status); };

  MqttLink::Handlers handlers;
  // These handlers use agent without checking it; link.Start is called only after agent is set.
  handlers.connected = [&agent, &showFigures] {
    agent->OnConnected();
    showFigures();
  };
  handlers.disconnected = [&agent, &showFigures](const std::string& why) {
    agent->OnDisconnected(why);
    showFigures();
  };
  handlers.message = [&agent](const std::string& topic, const std::string& payload, bool retained) {
    agent->OnMessage(topic, payload, retained);
  };
  // One agent a segment: a second one with the same name takes over the first's session.
  MqttLink link("lanorix-agent-" + segment, MqttLink::Will{AgentTopic(segment), OfflineMessage()},
                handlers);

  Agent::Settings settings;
  settings.segment = segment;
  settings.goneAfterMs = std::uint64_t{goneAfter} * 1000u;
  settings.backlogLimit = invocation.Number("--backlog", kBacklogEvents);
  Agent theAgent(settings, rounds, link, Say);
  agent = &theAgent;

  // The host reports engine events to theAgent, which passes each one to the rounds first.
  cli::EngineHost host(theAgent);
  rounds.SetEngine(host.Engine());
  theAgent.SetEngine(host.Engine());
  host.Engine().SetDiscoveryInterfaces(interfaces);
  if (!link.Start(broker, error)) {
    Say(error);
    return cli::kExitCannotRun;
  }
  // The first round runs at once, not after one interval.
  rounds.Round();
  showFigures();
  cli::IntervalTimer timer(interval * 1000u, [&rounds, &showFigures] {
    rounds.Round();
    showFigures();
  });
  const int status = loop->Run();
  // Offline state is published while the link is still up, so it must come before Stop.
  theAgent.SayOffline();
  link.Stop();
  return status;
}

}  // namespace agent
