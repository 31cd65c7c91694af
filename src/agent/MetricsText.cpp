/*
 * Renders the agent's figures as Prometheus text. Each family gets its HELP and TYPE lines from
 * Family, then its samples, and every sample is labeled with the segment. Per-device families have
 * one sample per device, keyed by the MAC in MacLevel form, and label values pass through
 * LabelValue.
 */
#include "agent/MetricsText.h"

#include <cstdio>

#include "agent/Topics.h"
#include "text/Utf8.h"

namespace agent {
namespace {

void Family(std::string& out, const char* name, const char* type, const char* help) {
  out += "# HELP ";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += ' ';
  out += type;
  out += '\n';
}

std::string Number(double value) {
  char text[32];
  // Six significant digits: 0.1234567 gives 0.123457 and 12345678 gives 1.23457e+07.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::string LabelValue(const std::string& text) {
  std::string out;
  // Escapes backslash, double quote and newline as the exposition format requires, working on the
  // text utf8::Valid returns.
  for (const char c : utf8::Valid(text)) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string MetricsText(const AgentFigures& f) {
  // Built once and placed first in every sample's label set.
  const std::string segment = "segment=\"" + LabelValue(f.segment) + "\"";
  std::string out;
  Family(out, "lanorix_devices", "gauge", "Devices the agent knows on its segment.");
  out += "lanorix_devices{" + segment + "} " + std::to_string(f.devices.size()) + "\n";
  Family(out, "lanorix_device_info", "gauge",
         "A device the agent knows, its facts as labels; always 1.");
  // Every device label except model goes through LabelValue; model is an int, written as its
  // decimal number.
  for (const SegmentDevice& d : f.devices)
    out += "lanorix_device_info{" + segment + ",mac=\"" + LabelValue(MacLevel(d.facts.mac)) +
           "\",ip=\"" + LabelValue(d.facts.ip) + "\",name=\"" + LabelValue(d.facts.name) +
           "\",version=\"" + LabelValue(d.facts.version) + "\",model=\"" +
           std::to_string(d.facts.model) + "\"} 1\n";
  Family(out, "lanorix_device_last_seen_timestamp_seconds", "gauge",
         "When the device last answered, in seconds since the Unix epoch.");
  // lastSeen is a time_t, printed as whole seconds.
  for (const SegmentDevice& d : f.devices)
    out += "lanorix_device_last_seen_timestamp_seconds{" + segment + ",mac=\"" +
           LabelValue(MacLevel(d.facts.mac)) + "\"} " + std::to_string(d.lastSeen) + "\n";
  Family(out, "lanorix_replies_lost_total", "counter",
         "Replies dropped because a receive buffer or queue was full.");
  out += "lanorix_replies_lost_total{" + segment + "} " + std::to_string(f.repliesLost) + "\n";
  Family(out, "lanorix_discovery_duration_seconds", "gauge",
         "From the last round's request to its last reply.");
  // The only value that need not be an integer, so it goes through Number.
  out += "lanorix_discovery_duration_seconds{" + segment + "} " + Number(f.lastDiscoverySeconds) +
         "\n";
  Family(out, "lanorix_discovery_rounds_total", "counter", "Rounds of discovery run.");
  out += "lanorix_discovery_rounds_total{" + segment + "} " + std::to_string(f.rounds) + "\n";
  Family(out, "lanorix_broker_connected", "gauge", "1 while the agent is connected to the broker.");
  // The boolean becomes 1 or 0 for the gauge.
  out += "lanorix_broker_connected{" + segment + "} " + (f.connected ? "1" : "0") + "\n";
  Family(out, "lanorix_broker_disconnections_total", "counter",
         "Times the broker could not be reached after it could.");
  out += "lanorix_broker_disconnections_total{" + segment + "} " +
         std::to_string(f.connectionsLost) + "\n";
  Family(out, "lanorix_events_dropped_total", "counter",
         "Events dropped from the backlog while the broker could not be reached.");
  out += "lanorix_events_dropped_total{" + segment + "} " + std::to_string(f.eventsDropped) + "\n";
  return out;
}

}  // namespace agent
